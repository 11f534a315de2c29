// The core's interface to the browser edition (web/src/core-api.d.ts), bound
// with embind: strings cross as UTF-8, bytes as Uint8Array copies.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "pass.h"
#include "record/answer_form.h"

namespace {

using emscripten::val;
using mirevo::web::Pass;

std::string bytes_of(const val& array) {
    std::string bytes(array["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
        .call<void>("set", array);
    return bytes;
}

// A Uint8Array of its own: a view of the module's memory would change under
// the caller when the memory grows.
val array_of(const std::string& bytes) {
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const unsigned char*>(bytes.data())))
        .call<val>("slice");
}

Pass new_pass() {
    return Pass();
}

}  // namespace

EMSCRIPTEN_BINDINGS(mirevo_core) {
    using emscripten::optional_override;
    emscripten::function("catalogue", &mirevo::web::catalogue_json);
    emscripten::function("designs", &mirevo::web::designs_json);
    emscripten::function("cannotOpenMessage", &mirevo::web::cannot_open_message);
    emscripten::function("newPass", &new_pass);
    emscripten::class_<Pass>("Pass")
        .function("loadSet",
                  optional_override([](Pass& pass, const std::string& title, const val& bytes) {
                      return pass.load_set(title, bytes_of(bytes));
                  }))
        .function("questionCount", &Pass::question_count)
        .function("providerName", &Pass::provider_name)
        .function("providerLink", &Pass::provider_link)
        .function("question", &Pass::question)
        .function("answer", &Pass::answer)
        .function("setAnswer", &Pass::set_answer)
        .function("answerBytes", optional_override([](const Pass&, const std::string& typed) {
                      return mirevo::answer_record_size(typed);
                  }))
        .function("fitAnswer", optional_override([](const Pass&, const std::string& typed) {
                      return mirevo::fit_answer(typed);
                  }))
        .function("setDesign", &Pass::set_design)
        .function("setEdition", &Pass::set_edition)
        .function("setNoindex", &Pass::set_noindex)
        .function("setClassicUtf8", &Pass::set_classic_utf8)
        .function("render",
                  optional_override([](const Pass& pass) { return array_of(pass.render()); }))
        .function("preview",
                  optional_override([](const Pass& pass, const std::string& design, bool modern) {
                      return array_of(pass.preview(design, modern));
                  }));
}
