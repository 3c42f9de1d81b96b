/*
 * Builds the element tree in two passes over the same text. The constructor checks the text, lets
 * the tag scanner record where each start tag begins, and only then creates the libxml2 reader.
 * The reading loop takes nodes from that reader, keeps a stack of open elements, and pairs each
 * start tag with the next scanned one, so both passes must go in document order. An error that
 * libxml2 reports is stored by a callback and thrown once the read call has returned.
 */
#include "platform/markup/syntax/markup_document.h"

#include <libxml/xmlreader.h>

#include <memory>
#include <mutex>
#include <optional>

#include "platform/markup/syntax/detail/tag_scanner.h"
#include "platform/markup/syntax/markup_limits.h"

namespace platform::markup {
namespace {

// libxml2 gives null for an absent prefix or namespace, which becomes an empty string here. The
// copy is needed because the reader keeps ownership of its text.
std::string copy(const xmlChar* text) {
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string trimmed(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return {};
  }
  auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

struct ReaderDeleter {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// Reads the markup node by node with libxml2's reader into the element tree. The reader keeps the
// first error it reports, with libxml2's own line and column.
class TreeReader {
 public:
  explicit TreeReader(std::string_view text) : text_(text) {
    static std::once_flag once;
    // libxml2's global set-up runs once, even when several threads create their first reader
    // together.
    std::call_once(once, [] { xmlInitParser(); });
    if (text_.empty()) {
      throw MarkupError("the markup text is empty", {1, 1});
    }
    if (auto nul = text_.find('\0'); nul != std::string_view::npos) {
      throw MarkupError("the markup holds a NUL character", position_of_offset(nul));
    }
    // This bound also keeps the size within the int that xmlReaderForMemory takes.
    if (text_.size() > kMostMarkupBytes) {
      throw MarkupError("the markup is longer than " + std::to_string(kMostMarkupBytes) + " bytes",
                        position_of_offset(kMostMarkupBytes));
    }
    // Before the XML parser sees the text: the limits, and no document type (entities it declared
    // would expand into markup no one wrote here).
    scanned_ = detail::scan_markup(text_);
    if (scanned_.document_type) {
      throw MarkupError("the markup must not declare a document type", *scanned_.document_type);
    }
    // The text is UTF-8 whatever its declaration says; nothing is fetched from the network.
    reader_.reset(xmlReaderForMemory(text_.data(), static_cast<int>(text_.size()), nullptr, "UTF-8",
                                     XML_PARSE_IGNORE_ENC | XML_PARSE_NONET));
    if (!reader_) {
      throw MarkupError("the XML reader could not be created", {1, 1});
    }
    // The callback holds this object's address, so the object must stay where it is while the
    // reader is in use.
    xmlTextReaderSetStructuredErrorHandler(reader_.get(), &TreeReader::on_error, this);
  }

  MarkupDocument read() {
    MarkupDocument document;
    // These pointers go into the children vectors. They stay valid because an element's siblings
    // are added only after it has been closed and popped, so no vector grows while one of its
    // elements is open.
    std::vector<MarkupElement*> open;
    bool has_root = false;
    while (next()) {
      switch (xmlTextReaderNodeType(reader_.get())) {
        case XML_READER_TYPE_ELEMENT: {
          MarkupElement* parent = open.empty() ? nullptr : open.back();
          MarkupElement* element = parent ? &parent->children.emplace_back() : &document.root;
          has_root = true;
          // With 128 elements open, this one would be the 129th. It is placed first so that the
          // error carries its position.
          if (open.size() == static_cast<std::size_t>(kMostNestedElements)) {
            place(*element);
            throw MarkupError("elements nest more than " + std::to_string(kMostNestedElements) + " deep",
                              element->position);
          }
          // Reading comes before placing, because placing matches the attributes that reading has
          // stored.
          read_element(*element, parent);
          place(*element);
          // "<a/>" brings no end node, so it is finished at once and not pushed.
          if (!xmlTextReaderIsEmptyElement(reader_.get())) {
            open.push_back(element);
          } else {
            finish(*element);
          }
          break;
        }
        case XML_READER_TYPE_END_ELEMENT:
          if (!open.empty()) {
            finish(*open.back());
            open.pop_back();
          }
          break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        case XML_READER_TYPE_WHITESPACE:
          if (!open.empty()) {
            // Text may come in pieces, as a comment or CDATA section splits it: "a<!-- -->b"
            // collects to "ab". Trimming waits for the closing tag, so blanks between pieces
            // survive.
            open.back()->text += copy(xmlTextReaderConstValue(reader_.get()));
          }
          break;
        case XML_READER_TYPE_DOCUMENT_TYPE:
          throw MarkupError("the markup must not declare a document type", reader_position());
        case XML_READER_TYPE_ENTITY_REFERENCE:
          throw MarkupError("the markup refers to an entity it does not define", reader_position());
        default:
          break;  // comments and processing instructions say nothing to the loader
      }
    }
    if (!has_root) {
      throw MarkupError("the markup has no root element", {1, 1});
    }
    return document;
  }

 private:
  // libxml2's message quotes names from the markup, which may be long: it is quoted as an excerpt.
  static void on_error(void* self, xmlErrorPtr error) {
    // Only records the error: an exception thrown here would have to pass through libxml2's C
    // code.
    auto& reader = *static_cast<TreeReader*>(self);
    // Warnings do not stop reading; neither does a namespace name that is no valid URI.
    if (error == nullptr || error->level < XML_ERR_ERROR || error->code == XML_WAR_NS_URI || reader.error_) {
      return;
    }
    std::string message = error->message != nullptr ? error->message : "unknown error";
    // libxml2 ends its messages with a line break, which would split the final message before its
    // position.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
      message.pop_back();
    }
    reader.error_.emplace("the markup is not well-formed: " + excerpt(message),
                          SourcePosition{error->line, error->int2});
  }

  bool next() {
    int result = xmlTextReaderRead(reader_.get());
    // Looked at before the result, since the stored error has the reason and place, and libxml2
    // can report an error yet still deliver a node.
    if (error_) {
      throw *error_;
    }
    if (result < 0) {
      throw MarkupError("the markup is not well-formed", reader_position());
    }
    return result == 1;
  }

  SourcePosition reader_position() const {
    return {xmlTextReaderGetParserLineNumber(reader_.get()),
            xmlTextReaderGetParserColumnNumber(reader_.get())};
  }

  SourcePosition position_of_offset(std::size_t offset) const {
    SourcePosition position{1, 1};
    for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++position.line;
        position.column = 1;
      } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
        ++position.column;
      }
    }
    return position;
  }

  void read_element(MarkupElement& element, const MarkupElement* parent) {
    xmlTextReader* r = reader_.get();
    element.namespace_uri = copy(xmlTextReaderConstNamespaceUri(r));
    element.prefix = copy(xmlTextReaderConstPrefix(r));
    element.local_name = copy(xmlTextReaderConstLocalName(r));
    NamespaceDeclarations declared;
    if (xmlTextReaderMoveToFirstAttribute(r) == 1) {
      do {
        if (xmlTextReaderIsNamespaceDecl(r) == 1) {
          // A default declaration has no prefix and is stored under ""; for xmlns:x the prefix is
          // "xmlns" and the local name "x" is the key.
          std::string prefix =
              copy(xmlTextReaderConstPrefix(r)).empty() ? "" : copy(xmlTextReaderConstLocalName(r));
          declared[prefix] = copy(xmlTextReaderConstValue(r));
          // In a do-while loop this jumps to the condition, so the reader still moves on to the
          // next attribute.
          continue;
        }
        MarkupAttribute attribute;
        attribute.namespace_uri = copy(xmlTextReaderConstNamespaceUri(r));
        attribute.prefix = copy(xmlTextReaderConstPrefix(r));
        attribute.local_name = copy(xmlTextReaderConstLocalName(r));
        attribute.value = copy(xmlTextReaderConstValue(r));
        element.attributes.push_back(std::move(attribute));
      } while (xmlTextReaderMoveToNextAttribute(r) == 1);
      // Back from the attributes to the element; otherwise the caller's empty-element test would
      // look at an attribute.
      xmlTextReaderMoveToElement(r);
    }
    NamespaceScopePtr inherited = parent ? parent->namespaces : nullptr;
    // An element that declares nothing shares its parent's scope. The root gets a scope even
    // without declarations, so the pointer is set for every element read.
    element.namespaces = declared.empty() && inherited
                             ? inherited
                             : std::make_shared<const NamespaceScope>(std::move(declared), inherited);
  }

  // Runs when the element closes, because text may still follow its last child. Blanks used for
  // indentation trim to nothing and do not count as mixed content.
  static void finish(MarkupElement& element) {
    std::string content = trimmed(element.text);
    if (!element.children.empty() && !content.empty()) {
      throw MarkupError(
          "the element '" + excerpt(element.qualified_name()) + "' mixes text with child elements",
          element.position);
    }
    element.text = std::move(content);
  }

  // Gives the element that was read last, and its attributes, the position of the next start tag. The
  // reader gives the attributes in the order they are written (the namespace declarations, which the
  // element does not keep, aside), so one walk over the scanned ones finds them all.
  void place(MarkupElement& element) {
    const auto& tags = scanned_.tags;
    if (next_tag_ >= tags.size()) {
      return;
    }
    // Takes one scanned tag per call, so it must run exactly once for each start tag; a missed or
    // extra call would shift every later position.
    const auto& tag = tags[next_tag_++];
    element.position = tag.position;
    element.text_position = tag.content;
    std::size_t next = 0;
    for (auto& attribute : element.attributes) {
      std::string name =
          attribute.prefix.empty() ? attribute.local_name : attribute.prefix + ":" + attribute.local_name;
      attribute.position = tag.position;
      // Starts after the last match: with xmlns:x, Title and Width scanned, Title is found at 1
      // and Width is sought from 2. An attribute without a match keeps the tag's position.
      for (std::size_t i = next; i < tag.attributes.size(); ++i) {
        if (tag.attributes[i].first == name) {
          attribute.position = tag.attributes[i].second;
          next = i + 1;
          break;
        }
      }
    }
  }

  // A view, so the caller's text must outlive this object.
  std::string_view text_;
  std::unique_ptr<xmlTextReader, ReaderDeleter> reader_;
  std::optional<MarkupError> error_;
  detail::ScannedMarkup scanned_;
  std::size_t next_tag_ = 0;
};

}  // namespace

std::string MarkupElement::qualified_name() const {
  return prefix.empty() ? local_name : prefix + ":" + local_name;
}

// The tree holds its own copies, so the text is needed only during the call.
MarkupDocument parse_markup(std::string_view text) {
  return TreeReader(text).read();
}

}  // namespace platform::markup
