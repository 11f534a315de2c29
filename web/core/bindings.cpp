// The core's interface to the browser edition (web/src/core-api.d.ts), bound
// with embind: strings cross as UTF-8, bytes as Uint8Array copies.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "pass.h"
#if MIREVO_WEB_FULL
#include "questions/set_import.h"
#endif
#include "record/answer_form.h"

namespace {

using emscripten::val;
using mirevo::web::Pass;

// Allocates a string of the array's length, then copies the whole array into it through
// JavaScript's set on a view of the string's buffer. The view is made after the allocation, so it
// points at the final buffer.
std::string bytes_of(const val& array) {
    std::string bytes(array["length"].as<std::size_t>(), '\0');
    val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
        .call<void>("set", array);
    return bytes;
}

// A Uint8Array of its own: a view of the module's memory would change under
// the caller when the memory grows.
val array_of(const std::string& bytes) {
    // slice copies the view into a new Uint8Array, which stays valid after `bytes` is gone.
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const unsigned char*>(bytes.data())))
        .call<val>("slice");
}

// Each element is read with as<int>; an empty array gives an empty vector.
std::vector<int> numbers_of(const val& array) {
    std::vector<int> numbers(array["length"].as<std::size_t>());
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = array[i].as<int>();
    return numbers;
}

// Returned by value for embind to hold as a JavaScript Pass; the constructor gives it a fresh,
// empty record.
Pass new_pass() {
    return Pass();
}

val draft_info(const val& bytes) {
    // All four fields are always set, so a failed decode still yields title, page and question as
    // draft_info left them.
    const mirevo::web::DraftInfo info = mirevo::web::draft_info(bytes_of(bytes));
    val out = val::object();
    out.set("problem", info.problem);
    out.set("title", info.title);
    out.set("page", info.page);
    out.set("question", info.question);
    return out;
}

#if MIREVO_WEB_FULL
val import_set(const val& list) {
    const mirevo::questions::ImportResult set = mirevo::questions::import_set(bytes_of(list));
    val out = val::object();
    // Both keys are always present: either the imported file with an empty error, or an empty
    // array with the error's detail.
    out.set("file", array_of(set ? *set : std::string()));
    out.set("error", set ? std::string() : set.error().detail);
    return out;
}
#endif

val profile(const Pass& pass) {
    val out = val::object();
    out.set("name", pass.profile().name);
    out.set("bio", pass.profile().bio);
    out.set("url", pass.profile().url);
    return out;
}

val resume(Pass& pass, const val& bytes) {
    // Starts false, so it stays false when pass.resume returns 0 for bytes that do not decode.
    bool set_changed = false;
    const int question = pass.resume(bytes_of(bytes), set_changed);
    val out = val::object();
    out.set("question", question);
    out.set("setChanged", set_changed);
    // Read after the resume, so these describe the resumed record, or the unchanged one when
    // decoding failed.
    out.set("design", pass.design());
    out.set("modern", pass.modern());
    out.set("noindex", pass.noindex());
    return out;
}

#if MIREVO_WEB_FULL
// The pictures laid out with the site's measure: `measure(text, pixels, bold)`
// is the text's width on a canvas in the pictures' font at that size and weight.
std::string pictures(const Pass& pass, const val& questions, const val& measure) {
    return pass.pictures(
        numbers_of(questions), [&](mirevo::share::TextRole role, std::string_view text) {
            const mirevo::share::TextStyle& style = mirevo::share::style_of(role);
            return measure(std::string(text), style.pixels, style.bold).as<double>();
        });
}

val open_page(Pass& pass, const val& bytes, const std::string& file_name) {
    // These stay empty and 0 unless the page reader reports a changed line.
    std::string changed;
    int changed_line = 0;
    const std::string message = pass.open_page(bytes_of(bytes), file_name, changed, changed_line);
    val out = val::object();
    out.set("message", message);
    out.set("changedLine", changed_line);
    out.set("changedText", changed);
    if (message.empty()) {
        // Title and settings are added only when the page opened, that is, when message is empty.
        out.set("title", pass.title());
        out.set("design", pass.design());
        out.set("modern", pass.modern());
        out.set("noindex", pass.noindex());
        out.set("classicUtf8", pass.classic_utf8());
    }
    return out;
}
#endif

}  // namespace

// Free functions and the Pass class are exposed to JavaScript. Members that take or give bytes go
// through lambdas that convert Uint8Array to std::string and back; the rest bind Pass members
// directly, with strings converted as UTF-8.
EMSCRIPTEN_BINDINGS(mirevo_core) {
    using emscripten::optional_override;
    emscripten::function("catalogue", &mirevo::web::catalogue_json);
    emscripten::function("designs", &mirevo::web::designs_json);
    emscripten::function("cannotOpenMessage", &mirevo::web::cannot_open_message);
    emscripten::function("newPass", &new_pass);
    emscripten::function("draftInfo", &draft_info);
    // Kept in a variable so that the full build can add its methods to the same class after the
    // #if.
    const auto pass_class = emscripten::class_<Pass>("Pass");
    pass_class
        .function("loadSet",
                  optional_override([](Pass& pass, const std::string& title, const val& bytes) {
                      return pass.load_set(title, bytes_of(bytes));
                  }))
        .function("loadImportedSet",
                  optional_override([](Pass& pass, const std::string& title, const val& bytes) {
                      return pass.load_imported_set(title, bytes_of(bytes));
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
        .function("setProfile", &Pass::set_profile)
        .function("profile", &profile)
        .function("draft", optional_override([](const Pass& pass, int question) {
                      return array_of(pass.draft(question));
                  }))
        .function("resumeDraft", &resume)
        .function("shareText",
                  optional_override([](const Pass& pass, bool markdown, const val& questions) {
                      return pass.share_text(markdown, numbers_of(questions));
                  }))
        .function("render",
                  optional_override([](const Pass& pass) { return array_of(pass.render()); }))
        .function("preview",
                  optional_override([](const Pass& pass, const std::string& design, bool modern) {
                      return array_of(pass.preview(design, modern));
                  }));
#if MIREVO_WEB_FULL
    // Only the full build can open a page, draw pictures or import a set.
    pass_class.function("openPage", &open_page);
    pass_class.function("pictures", &pictures);
    emscripten::function("importSet", &import_set);
#endif
}
