#pragma once
// Internal to the rewriter: libxml2's streaming writer into a text, with default settings (no
// indentation). The text starts with an XML declaration naming UTF-8. A call the writer refuses
// throws RewriteError, so that broken output is never returned.

#include <libxml/xmlwriter.h>

#include <memory>
#include <string>

namespace varrowick::livelink::detail {

class MarkupWriter {
 public:
  MarkupWriter();

  // An empty prefix writes the plain name.
  void start_element(const std::string& prefix, const std::string& local_name);
  void attribute(const std::string& prefix, const std::string& local_name, const std::string& value);
  void end_element();       // "/>" while the start tag is still open
  void full_end_element();  // always "</name>"
  void Text(const std::string& text);
  void c_data(const std::string& text);
  void entity_reference(const std::string& name);
  // "<?target?>" for empty content, else "<?target content?>".
  void processing_instruction(const std::string& target, const std::string& content);
  // The declaration as the text wrote it, copied unchanged.
  void document_type(const std::string& written);
  void comment(const std::string& text);

  // Everything written so far.
  std::string finish();

 private:
  void check(int result, const char* what) const;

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
