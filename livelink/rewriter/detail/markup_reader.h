#pragma once
// Internal to the rewriter: libxml2's streaming reader over a markup text, with its errors turned
// into RewriteError. Names and values are copied out, as they are only valid until the next read. The
// parser is given the text one tag at a time, so it runs no further ahead of the node being read than
// the reader needs: a fault is reported after the nodes before it have been read. A document type
// declaration is given whole: libxml2 reads an internal subset cut after a '>' inside it (in a comment,
// a processing instruction or a quoted text) as not well-formed.

#include <libxml/xmlreader.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varrowick::livelink::detail {

class MarkupReader {
 public:
  explicit MarkupReader(std::string_view text);

  // Moves to the next node; false at the end of the document. Throws RewriteError as soon as the
  // parser has reported an error, even one it could read past.
  bool read();

  xmlReaderTypes node_type() const;
  std::string Name() const;
  std::string prefix() const;
  std::string local_name() const;
  std::string namespace_name() const;
  std::string Value() const;
  bool is_empty_element() const;
  bool move_to_next_attribute();
  void move_to_element();
  // Only on a document type node: the declaration as the text writes it.
  std::string document_type() const;

 private:
  static void on_error(void* self, xmlErrorPtr error);
  // The parser's input: the text up to the end of the next tag, at most `length` bytes.
  static int Feed(void* self, char* buffer, int length);

  struct Free {
    void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
  };

  std::string text_;
  std::size_t fed_ = 0;                // bytes of the text given to the parser
  std::size_t document_type_end_ = 0;  // just past the document type declaration, 0 without one
  std::unique_ptr<xmlTextReader, Free> reader_;
  std::optional<std::string> error_;  // the first error the parser reported
  xmlDocPtr document_ = nullptr;      // the document being read, owned by the reader
};

}  // namespace varrowick::livelink::detail
