#pragma once
// One XML document of a suite component, loaded, edited by path and saved back in place.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace core {

// An element of a TXMLCtrl document; empty when a selection found nothing. Valid while its document is.
class TXMLNode {
public:
    TXMLNode();
    ~TXMLNode();
    TXMLNode(const TXMLNode& other);
    TXMLNode& operator=(const TXMLNode& other);

    explicit operator bool() const;
    std::string Name() const;

private:
    friend class TXMLCtrl;
    std::unique_ptr<pugi::xml_node> node_;
};

class TXMLCtrl {
public:
    TXMLCtrl();
    ~TXMLCtrl();
    TXMLCtrl(const TXMLCtrl&) = delete;
    TXMLCtrl& operator=(const TXMLCtrl&) = delete;

    // Loads the file when it exists and is well-formed XML, and remembers its name for Save.
    bool LoadFromFile(const std::string& path);
    // Writes the document back to the remembered file atomically; the layout of the file is kept.
    bool Save();
    // The document as it would be saved.
    std::string SaveToText() const;

    // First element matching the path (XPath), from the document or below `from`. A path that is
    // blank, invalid or matches nothing gives an empty node.
    TXMLNode SelectNode(const std::string& path) const;
    TXMLNode SelectNode(const TXMLNode& from, const std::string& path) const;

    // The element's own text (UTF-8); "" for an empty node.
    std::string NodeText(const TXMLNode& node) const;
    // Replaces the element's content by the text. False for an empty node.
    bool SetNodeText(const TXMLNode& node, const std::string& text);
    // Sets the text of the element found by the path; false when nothing matches.
    bool SetTextByPath(const std::string& path, const std::string& text);

    // Sets the attribute (found by name without regard to letter case) of the element found by the
    // path. A missing attribute is added when `addWhenMissing`. True only when an existing attribute
    // was updated.
    bool SetAttributeByPath(const std::string& path, const std::string& name, const std::string& value,
                            bool addWhenMissing);
    bool SetAttribute(const TXMLNode& node, const std::string& name, const std::string& value,
                      bool addWhenMissing);

    // Appends a new element to the parent. The namespace is declared on the element when it differs
    // from the parent's default namespace. The attributes are used only when the list has an even
    // number of entries (name, value, name, value, ...).
    TXMLNode CreateElement(const TXMLNode& parent, const std::string& name, const std::string& namespaceUri,
                           const std::string& text, const std::vector<std::string>& attributes);

    // Child elements of the node, in document order.
    std::vector<TXMLNode> ChildElements(const TXMLNode& node) const;
    // Removes the element (with its indentation) from its parent.
    bool RemoveNode(const TXMLNode& node);

    const std::string& FileName() const { return fileName_; }

private:
    std::string ToDocumentText(const std::string& utf8) const;
    std::string FromDocumentText(const std::string& text) const;

    std::unique_ptr<pugi::xml_document> doc_;
    std::string fileName_;
    bool gbk_ = false; // the declaration names a Chinese code page: texts are converted at the edge
    bool bom_ = false;
    std::string lineEnd_ = "\r\n";
    bool finalLineEnd_ = true;
};

} // namespace core
