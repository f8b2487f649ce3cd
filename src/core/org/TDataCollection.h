#pragma once
// A searchable collection of named items bound to a search field: matches by part of the name or by
// the first letters of its pinyin, in the order the drop-down list shows them.

#include "core/db/DbRecords.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace core {

// One item: the shown and searched text, its pinyin initials (computed when the text is set), the key,
// the user it stands for and its column texts (the console adds none).
class TDataCollectionItem {
public:
    TDataCollectionItem(std::string key, std::string text, TTranUserRcd data);

    const std::string& Text() const { return text_; }
    const std::string& Initials() const { return initials_; }
    const std::string& Key() const { return key_; }
    const TTranUserRcd& Data() const { return data_; }
    std::vector<std::string> Columns;

private:
    std::string key_;
    std::string text_;
    std::string initials_;
    TTranUserRcd data_;
};

// One match: the item's position, its kind (0 an item, 2 a group heading), the order key, the search
// text and a column text.
struct TSearchResult {
    int index = -1;
    int kind = 0;
    int orderKey = 0;
    std::string searchText;
    std::string columnText;
};

using SearchMatch = std::pair<std::string, TSearchResult>; // display text and the match

// Search modes.
inline constexpr const char* kSearchBopomofo = "Bopomofo"; // name or initials (the console's mode)
inline constexpr const char* kSearchText = "Text";         // name only
inline constexpr const char* kSearchTextAll = "TextAll";   // name joined with the column texts
inline constexpr const char* kSearchTextAllBopomofo = "TextAllBopomofo";

// The drop-down list: the most rows it shows and its smallest row height (pixels).
inline constexpr int kDropDownMaxRows = 8;
inline constexpr int kDropDownRowHeight = 17;

// The drop-down list's size for its matches: the width is the larger of the field's width and the
// widest display text + 30; the height is the row height (the larger of the text height and 17) times
// the shown rows (at most 8) + 5.
struct DropDownSize {
    int width = 0;
    int height = 0;
    int rowHeight = 0;
};
DropDownSize DropDownSizeFor(int fieldWidth, int textHeight, int widestText, int matches);

class TDataCollection {
public:
    void AddItem(const std::string& key, const std::string& text, const TTranUserRcd& data);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    const TDataCollectionItem& Item(int index) const { return items_[index]; }

    // The matches of the text in the mode, sorted by order key, ties by display text (ASCII letters
    // compared without regard to case). An unknown mode finds nothing.
    std::vector<SearchMatch> Search(const std::string& mode, const std::string& text) const;

    void SetPlaceholder(const std::string& text) { placeholder_ = text; }
    const std::string& Placeholder() const { return placeholder_; }
    // True when the field's text is the placeholder (compared without regard to case).
    bool IsPlaceholder(const std::string& fieldText) const;

    void OnSelect(std::function<void(const TDataCollectionItem&)> callback) {
        onSelect_ = std::move(callback);
    }
    void OnFill(std::function<void()> callback) { onFill_ = std::move(callback); }

    // The field got the focus: the fill callback.
    void Fill() const;
    // A row of the list was chosen: the selection callback for an item with a valid position.
    void Choose(const TSearchResult& result) const;

private:
    std::vector<TDataCollectionItem> items_;
    std::string placeholder_;
    std::function<void(const TDataCollectionItem&)> onSelect_;
    std::function<void()> onFill_;
};

} // namespace core
