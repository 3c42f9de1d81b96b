#pragma once
// Internal to the rewriter: libxml2's streaming writer into a text, with default settings (no
// indentation). The text starts with an XML declaration naming UTF-8. A call the writer refuses
// throws RewriteError, so that broken output is never returned.

#include <libxml/xmlwriter.h>

#include <memory>
#include <string>

#include "livelink/rewriter/detail/markup_reader.h"

namespace varrowick::livelink::detail {

class MarkupWriter {
 public:
  MarkupWriter();

  // An empty prefix writes the plain name.
  void StartElement(const std::string& prefix, const std::string& local_name);
  void Attribute(const std::string& prefix, const std::string& local_name, const std::string& value);
  void EndElement();      // "/>" while the start tag is still open
  void FullEndElement();  // always "</name>"
  void Text(const std::string& text);
  void CData(const std::string& text);
  void EntityReference(const std::string& name);
  void ProcessingInstruction(const std::string& target, const std::string& content);
  void DocumentType(const DocumentTypeDeclaration& declaration);
  void Comment(const std::string& text);

  // Everything written so far.
  std::string Finish();

 private:
  void Check(int result, const char* what) const;

  struct FreeBuffer {
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
  };
  struct FreeWriter {
    void operator()(xmlTextWriterPtr writer) const { xmlFreeTextWriter(writer); }
  };

  // Declared first so that it outlives the writer that writes into it.
  std::unique_ptr<xmlBuffer, FreeBuffer> buffer_;
  std::unique_ptr<xmlTextWriter, FreeWriter> writer_;
};

}  // namespace varrowick::livelink::detail
