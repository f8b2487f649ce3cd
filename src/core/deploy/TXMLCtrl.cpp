/*
 * Wraps a pugixml document so that suite files can be loaded, edited through XPath selections and
 * written back with their byte-order mark, line ends and indentation kept. LoadFromFile records
 * the layout facts that SaveToText reproduces: the mark, a GBK declaration, CR LF or LF, and
 * whether the file ends with a line end. A TXMLNode holds a pugi node handle that means something
 * only while this document lives. The editing methods convert UTF-8 values to the document's code
 * page and NodeText converts back, so callers always work in UTF-8. Save writes nothing until a
 * load has succeeded, since the file name comes from the load.
 */
#include "core/deploy/TXMLCtrl.h"

#include "core/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <pugixml.hpp>
#include <sstream>

namespace core {
namespace {

// Everything the file holds is kept; line ends are not normalised so that saving changes only the
// edited nodes.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_pi |
                                   pugi::parse_comments | pugi::parse_declaration | pugi::parse_doctype |
                                   pugi::parse_ws_pcdata;
// The UTF-8 byte-order mark. It is removed before parsing and written first again on save when the
// loaded file had it.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// True only for a text node made of spaces, tabs and line ends, which is the indentation that
// parse_ws_pcdata keeps. A null node has type node_null, so it gives false.
bool IsBlankText(const pugi::xml_node& node) {
    if (node.type() != pugi::node_pcdata)
        return false;
    for (const char* p = node.value(); *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    return true;
}

// The default namespace in force at the node ("" when none is declared).
std::string DefaultNamespaceOf(pugi::xml_node node) {
    // Walks up through element ancestors, starting with the node itself, and returns the nearest
    // xmlns value. The walk stops at the document node, because its type is not element.
    for (; node && node.type() == pugi::node_element; node = node.parent())
        if (pugi::xml_attribute a = node.attribute("xmlns"))
            return a.value();
    return std::string();
}

// Keeps the last element seen among all children. Text, comments and processing instructions are
// skipped, and a null node comes back when there is no element child.
pugi::xml_node LastElementChild(const pugi::xml_node& parent) {
    pugi::xml_node last;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            last = c;
    return last;
}

} // namespace

// Each TXMLNode owns a heap pugi::xml_node handle, so the header needs only a forward declaration.
// A default node wraps a null handle, which converts to false.
TXMLNode::TXMLNode() : node_(std::make_unique<pugi::xml_node>()) {}
TXMLNode::~TXMLNode() = default;
// Copies the handle, not the element: both copies point at the same node in the same document.
TXMLNode::TXMLNode(const TXMLNode& other) : node_(std::make_unique<pugi::xml_node>(*other.node_)) {}
TXMLNode& TXMLNode::operator=(const TXMLNode& other) {
    *node_ = *other.node_;
    return *this;
}
TXMLNode::operator bool() const {
    return static_cast<bool>(*node_);
}
std::string TXMLNode::Name() const {
    return node_->name();
}

TXMLCtrl::TXMLCtrl() : doc_(std::make_unique<pugi::xml_document>()) {}
TXMLCtrl::~TXMLCtrl() = default;

bool TXMLCtrl::LoadFromFile(const std::string& path) {
    if (!platform::FileExists(path))
        return false;
    auto bytes = platform::ReadFileBytes(path);
    if (!bytes)
        return false;
    std::string_view content = *bytes;
    // The mark is remembered and cut off because the buffer is parsed as UTF-8 without it, and
    // SaveToText puts it back.
    bom_ = StartsWith(content, kUtf8Bom);
    if (bom_)
        content.remove_prefix(kUtf8Bom.size());
    // The bytes are taken as they stand, whatever the declaration says, so that saving keeps them.
    pugi::xml_parse_result result =
        doc_->load_buffer(content.data(), content.size(), kParseOptions, pugi::encoding_utf8);
    // A parse error counts as a failed load, and so does a document without a root element (only a
    // declaration or comments). In both cases fileName_ keeps its earlier value.
    if (!result || !doc_->document_element())
        return false;
    // The last declaration at document level decides the encoding. With no declaration, decl is
    // null and its attribute value reads as empty, so gbk_ becomes false.
    pugi::xml_node decl;
    for (pugi::xml_node n = doc_->first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration)
            decl = n;
    std::string encoding = ToLowerAscii(decl.attribute("encoding").value());
    // Example: encoding="GB2312" lowers to "gb2312" and sets gbk_, so every later value is
    // converted between UTF-8 and GBK. With "utf-8", values pass through unchanged.
    gbk_ = encoding == "gb2312" || encoding == "gbk" || encoding == "gb18030";
    // A single CR LF anywhere makes CR LF the line end used between document-level nodes. A file
    // with only LF uses LF.
    lineEnd_ = content.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    finalLineEnd_ = EndsWith(content, "\n");
    fileName_ = path;
    return true;
}

std::string TXMLCtrl::SaveToText() const {
    // The document level keeps no blank text: its nodes go on lines of their own, ended like the
    // file's lines.
    std::ostringstream out;
    if (bom_)
        out << kUtf8Bom;
    for (pugi::xml_node n = doc_->first_child(); n; n = n.next_sibling()) {
        // format_raw prints each node exactly as the tree holds it, so the indentation text kept
        // by the parse reproduces the layout inside the root.
        n.print(out, "", pugi::format_raw, pugi::encoding_utf8);
        // Example: a file holding a declaration and a root and ending with CR LF prints as
        // declaration, CR LF, root, CR LF. Without the final line end, the last CR LF is left out.
        if (n.next_sibling() || finalLineEnd_)
            out << lineEnd_;
    }
    return out.str();
}

bool TXMLCtrl::Save() {
    // Without a successful load there is no file name to write to, and a document with no root
    // element is never written.
    if (fileName_.empty() || !doc_->document_element())
        return false;
    return platform::WriteFileAtomic(fileName_, SaveToText());
}

TXMLNode TXMLCtrl::SelectNode(const std::string& path) const {
    // The document node itself is the starting point, so paths are evaluated from the top of the
    // tree.
    TXMLNode from;
    *from.node_ = *doc_;
    return SelectNode(from, path);
}

TXMLNode TXMLCtrl::SelectNode(const TXMLNode& from, const std::string& path) const {
    TXMLNode found;
    // Blanks around the path are ignored. A null starting node gives an empty result without
    // evaluating the path.
    std::string_view trimmed = TrimBlanks(path);
    if (trimmed.empty() || !*from.node_)
        return found;
    try {
        // Attribute and text matches are skipped, so the first element in the returned set wins. A
        // malformed expression throws xpath_exception, which is caught below.
        pugi::xpath_node_set nodes = from.node_->select_nodes(std::string(trimmed).c_str());
        for (const pugi::xpath_node& n : nodes) {
            if (n.node().type() == pugi::node_element) {
                *found.node_ = n.node();
                break;
            }
        }
    } catch (const pugi::xpath_exception&) {
        // An invalid path selects nothing.
    }
    return found;
}

std::string TXMLCtrl::ToDocumentText(const std::string& utf8) const {
    // Used for every value written into the tree. With a GBK declaration the tree holds GBK bytes,
    // because the buffer was parsed without conversion.
    return gbk_ ? platform::Utf8ToGbk(utf8) : utf8;
}

std::string TXMLCtrl::FromDocumentText(const std::string& text) const {
    return gbk_ ? platform::GbkToUtf8(text) : text;
}

std::string TXMLCtrl::NodeText(const TXMLNode& node) const {
    // child_value returns the first plain text or CDATA child only, so text that follows a child
    // element or a comment is not included.
    return *node.node_ ? FromDocumentText(node.node_->child_value()) : std::string();
}

bool TXMLCtrl::SetNodeText(const TXMLNode& node, const std::string& text) {
    pugi::xml_node n = *node.node_;
    if (!n || n.type() != pugi::node_element)
        return false;
    // All children go first, including nested elements and comments. Example: <a>x<b/></a> set to
    // "" ends as an element with no content.
    while (n.first_child())
        n.remove_child(n.first_child());
    if (!text.empty())
        n.append_child(pugi::node_pcdata).set_value(ToDocumentText(text).c_str());
    return true;
}

bool TXMLCtrl::SetTextByPath(const std::string& path, const std::string& text) {
    TXMLNode node = SelectNode(path);
    return node && SetNodeText(node, text);
}

bool TXMLCtrl::SetAttribute(const TXMLNode& node, const std::string& name, const std::string& value,
                            bool addWhenMissing) {
    pugi::xml_node n = *node.node_;
    if (!n || name.empty())
        return false;
    // The first attribute whose name matches without regard to case is updated and the loop stops,
    // so with both Port and port present only the first changes.
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        if (SameTextIgnoringCase(a.name(), name)) {
            a.set_value(ToDocumentText(value).c_str());
            return true;
        }
    }
    // Adding a missing attribute still returns false, which tells the caller that no attribute
    // existed before. Names are written as given; only the value is converted.
    if (addWhenMissing)
        n.append_attribute(name.c_str()).set_value(ToDocumentText(value).c_str());
    return false;
}

bool TXMLCtrl::SetAttributeByPath(const std::string& path, const std::string& name, const std::string& value,
                                  bool addWhenMissing) {
    return SetAttribute(SelectNode(path), name, value, addWhenMissing);
}

TXMLNode TXMLCtrl::CreateElement(const TXMLNode& parent, const std::string& name,
                                 const std::string& namespaceUri, const std::string& text,
                                 const std::vector<std::string>& attributes) {
    TXMLNode created;
    pugi::xml_node p = *parent.node_;
    if (!p || p.type() != pugi::node_element || name.empty())
        return created;

    // Keep the layout: the new element goes before the closing tag's indentation, indented like the
    // last element child.
    pugi::xml_node closingIndent = IsBlankText(p.last_child()) ? p.last_child() : pugi::xml_node();
    std::string indent;
    pugi::xml_node lastElement = LastElementChild(p);
    // Example: for children laid out as "\r\n    <a/>\r\n  </list>", the text before <a/> is "\r\n
    // ", and the new element gets the same. A parent with no element child but "\r\n  " before its
    // end tag gets that text plus two spaces.
    if (lastElement && IsBlankText(lastElement.previous_sibling()))
        indent = lastElement.previous_sibling().value();
    else if (closingIndent)
        indent = std::string(closingIndent.value()) + "  ";

    pugi::xml_node element;
    // Inserting before the closing indentation gives the order indent, new element, closing
    // indentation. Without blank text at the end, the element is appended with no layout added.
    if (closingIndent) {
        if (!indent.empty())
            p.insert_child_before(pugi::node_pcdata, closingIndent).set_value(indent.c_str());
        element = p.insert_child_before(pugi::node_element, closingIndent);
    } else {
        element = p.append_child(pugi::node_element);
    }
    element.set_name(name.c_str());
    // A declaration is written whenever the two differ in either direction. This includes an empty
    // namespaceUri under a declared default, which writes xmlns="".
    if (namespaceUri != DefaultNamespaceOf(p))
        element.append_attribute("xmlns").set_value(namespaceUri.c_str());
    // An odd-length list is ignored as a whole rather than paired as far as it goes.
    if (attributes.size() % 2 == 0)
        for (size_t i = 0; i < attributes.size(); i += 2)
            element.append_attribute(attributes[i].c_str())
                .set_value(ToDocumentText(attributes[i + 1]).c_str());
    if (!text.empty())
        element.append_child(pugi::node_pcdata).set_value(ToDocumentText(text).c_str());
    *created.node_ = element;
    return created;
}

std::vector<TXMLNode> TXMLCtrl::ChildElements(const TXMLNode& node) const {
    std::vector<TXMLNode> children;
    // A null node gives an empty list. Indentation text, comments and other non-element children
    // are left out.
    if (!*node.node_)
        return children;
    for (pugi::xml_node c = node.node_->first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        TXMLNode child;
        *child.node_ = c;
        children.push_back(child);
    }
    return children;
}

bool TXMLCtrl::RemoveNode(const TXMLNode& node) {
    pugi::xml_node n = *node.node_;
    // On a null node parent() is null too, so both cases return false. A root element's parent is
    // the document, so the root can be removed.
    pugi::xml_node parent = n.parent();
    if (!n || !parent)
        return false;
    pugi::xml_node before = n.previous_sibling();
    // The blank text right before the element is its indentation. Removing it along with the
    // element keeps the surrounding layout without an empty line where the element was.
    if (IsBlankText(before))
        parent.remove_child(before);
    return parent.remove_child(n);
}

} // namespace core
