/*
 * Keeps a list of items, each with its text, pinyin initials and record. It searches them for a
 * typed text in one of four modes and returns matches sorted by where the text was found. Fill and
 * Choose pass their work to the optional onFill_ and onSelect_ callbacks. DropDownSizeFor sizes
 * the list that shows the matches.
 */
#include "core/org/TDataCollection.h"

#include "core/org/OrgText.h"
#include "core/org/PYCode.h"
#include "core/util/TextUtil.h"

#include <algorithm>

namespace core {

namespace {

// 1-based position (in characters) of `what` in `text`; 0 when absent.
int Position(const std::string& text, const std::string& what) {
    size_t at = text.find(what);
    // Turns the byte offset into a character position: in "张三abc", "ab" is found at byte 6, which
    // is 2 characters in, so the result is 3.
    return at == std::string::npos ? 0 : static_cast<int>(CharacterCount(text.substr(0, at))) + 1;
}

std::string Joined(const std::string& first, const std::vector<std::string>& rest) {
    std::string text = first;
    for (const std::string& part : rest)
        text += " " + part;
    return text;
}

} // namespace

TDataCollectionItem::TDataCollectionItem(std::string key, std::string text, TTranUserRcd data)
    : key_(std::move(key)), text_(std::move(text)), initials_(PinyinInitials(text_)), data_(std::move(data)) {
}

DropDownSize DropDownSizeFor(int fieldWidth, int textHeight, int widestText, int matches) {
    DropDownSize size;
    size.rowHeight = std::max(textHeight, kDropDownRowHeight);
    // The width is the widest text plus 30, but never narrower than the field. The height shows at
    // most kDropDownMaxRows rows, plus 5.
    size.width = std::max(fieldWidth, widestText + 30);
    size.height = size.rowHeight * std::min(matches, kDropDownMaxRows) + 5;
    return size;
}

void TDataCollection::AddItem(const std::string& key, const std::string& text, const TTranUserRcd& data) {
    items_.emplace_back(key, text, data);
}

bool TDataCollection::IsPlaceholder(const std::string& fieldText) const {
    return !placeholder_.empty() && SameTextIgnoringCase(fieldText, placeholder_);
}

std::vector<SearchMatch> TDataCollection::Search(const std::string& mode, const std::string& text) const {
    // Commas are removed and case is ignored, but searchText keeps the text as it was typed.
    std::string wanted = ToLowerAscii(ReplaceAll(text, ",", ""));
    std::vector<SearchMatch> matches;
    // Nothing is left to look for (the text held only commas): an empty text is found in no item.
    if (wanted.empty())
        return matches;
    for (int i = 0; i < Count(); ++i) {
        const TDataCollectionItem& item = items_[i];
        int p1 = 0;
        int p2 = 0;
        int key = 0;
        if (mode == kSearchBopomofo) {
            p1 = Position(ToLowerAscii(item.Text()), wanted);
            p2 = Position(ToLowerAscii(item.Initials()), wanted);
            // Within one call every key gets the same factor, so order follows p1 + p2. For "zs",
            // "张三" matches on initials only (0 + 1) and gets 32. "zsm" matches on text and
            // initials (1 + 1) and gets 64, so "张三" sorts first.
            key = (p1 + p2) * 32;
        } else if (mode == kSearchText) {
            p1 = Position(ToLowerAscii(item.Text()), wanted);
            key = p1;
        } else if (mode == kSearchTextAll) {
            p1 = Position(ToLowerAscii(Joined(item.Text(), item.Columns)), wanted);
            key = p1;
        } else if (mode == kSearchTextAllBopomofo) {
            std::vector<std::string> columnInitials;
            for (const std::string& column : item.Columns)
                columnInitials.push_back(PinyinInitials(column));
            p2 = Position(ToLowerAscii(Joined(item.Initials(), columnInitials)), wanted);
            p1 = Position(ToLowerAscii(Joined(item.Text(), item.Columns)), wanted);
            key = (p1 + p2) * 32;
        } else {
            // An unknown mode returns no matches at all.
            return matches;
        }
        if (p1 > 0 || p2 > 0) {
            TSearchResult r;
            r.index = i;
            r.kind = 0;
            r.orderKey = key;
            r.searchText = text;
            matches.emplace_back(item.Text(), r);
        }
    }
    // Earlier matches come first, and equal keys are ordered by lower-cased text. The sort is
    // stable, so identical texts keep their item order.
    std::stable_sort(matches.begin(), matches.end(), [](const SearchMatch& a, const SearchMatch& b) {
        if (a.second.orderKey != b.second.orderKey)
            return a.second.orderKey < b.second.orderKey;
        return ToLowerAscii(a.first) < ToLowerAscii(b.first);
    });
    return matches;
}

void TDataCollection::Fill() const {
    if (onFill_)
        onFill_();
}

void TDataCollection::Choose(const TSearchResult& result) const {
    // Results of another kind, or with an index outside the items, are ignored.
    if (result.kind == 0 && result.index >= 0 && result.index < Count() && onSelect_)
        onSelect_(items_[result.index]);
}

} // namespace core
