// The WebAssembly core's page renderer, run under node: renders every design
// for each set named, from the set file's bytes and a file of answers, and
// writes the pages where the native mirevo-page's pages can be compared with
// them byte for byte (tests/wasm/render_test.sh).
//
//   render_pages Q_MAT ANSWERS OUTPUT TITLE...
//
// writes OUTPUT/<title>/<design number>.<shift_jis|utf-8>.html, the design
// numbers counting from 1 as mirevo-page --list shows them.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "questions/catalogue.h"
#include "questions/set_file.h"
#include "record/answers_text.h"
#include "record/wizard_record.h"
#include "text/encoding.h"
#include "writer/designs.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"

namespace {

namespace fs = std::filesystem;
using namespace mirevo;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

void render_set(const fs::path& q_mat, const AnswerLines& answers, const fs::path& output,
                const std::string& title) {
    auto record = std::make_unique<WizardRecord>();
    record->set_name = encoding::to_sjis(title);
    if (!questions::is_title(record->set_name)) throw std::runtime_error("no title " + title);
    const std::string set_file = read_bytes(q_mat / (title + ".txt"));
    const questions::ReadResult read = questions::read_set_bytes(*record, set_file);
    if (read.status != questions::ReadStatus::ok || read.questions != kQuestionCount) {
        throw std::runtime_error("the set " + title + " did not read whole: " + read.reason);
    }
    fill_answers(*record, answers);
    fs::create_directories(output / title);
    for (int design = 0; design < writer::kDesignCount; ++design) {
        record->design.assign(writer::design_name_sjis(design), kDesignLimit);
        const std::string page = writer::render_page(*record);
        const fs::path stem = output / title / std::to_string(design + 1);
        write_bytes(stem.string() + ".shift_jis.html",
                    writer::encode_page(page, writer::PageEncoding::shift_jis));
        write_bytes(stem.string() + ".utf-8.html",
                    writer::encode_page(page, writer::PageEncoding::utf8));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: render_pages Q_MAT ANSWERS OUTPUT TITLE...\n";
        return 2;
    }
    try {
        const AnswerLines answers = split_answer_lines(read_bytes(argv[2]));
        for (int i = 4; i < argc; ++i) render_set(argv[1], answers, argv[3], argv[i]);
    } catch (const std::exception& error) {
        std::cerr << "render_pages: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
