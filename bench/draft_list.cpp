// The drafts folder with ten drafts and ten thousand other files named like
// drafts: how long the drafts take to be found, and how long "作成" takes to
// show the draft list's first frame and then the drafts in it.
//
//   cmake --build build --target draft_list_bench && build/bench/draft_list_bench
//
// With --find-only it stops after finding the drafts.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise, with
// the state folder in a scratch folder. The folder is read warm (the files
// were just written), as a folder the user opens again and again is.
// Target: the list's first frame within 16 ms (a frame at 60 Hz) of "作成".

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/pass.h"
#include "drafts/draft.h"
#include "drafts/draft_format.h"
#include "drafts/draft_store.h"
#include "screens/resume_list.h"
#include "text/encoding.h"

namespace {

namespace fs = std::filesystem;
using namespace mirevo;

constexpr int kDrafts = 10;
constexpr int kJunk = 10'000;
constexpr int kRuns = 15;

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Ten drafts of a catalogue set, and files of a few hundred bytes of anything.
void fill_folder(const fs::path& folder) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    for (int n = 0; n < kDrafts; ++n) {
        drafts::Draft draft;
        draft.set_name = encoding::to_sjis("大学生に100の質問");
        draft.question = 10 + n;
        for (int slot = 1; slot < draft.question; ++slot) draft.answers[slot] = "an answer";
        write(folder / ("draft-real-" + std::to_string(n)), drafts::encode(draft));
    }
    std::mt19937 random(7);
    for (int n = 0; n < kJunk; ++n) {
        std::string junk(100 + random() % 400, ' ');
        for (char& c : junk) c = char(' ' + random() % 95);
        write(folder / ("draft-" + std::to_string(100000 + n)), junk);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

// Times from "作成" to the list's first paint and to its first paint with the
// drafts in it; the list is then closed, which ends the pass.
struct Frames {
    double first_ms = -1;
    double filled_ms = -1;
    int rows = 0;
};

class ListWatch final : public QObject {
public:
    explicit ListWatch(Frames& frames) : frames_(frames) { timer_.start(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* list = qobject_cast<screens::resume_list*>(static_cast<QWidget*>(watched)->window());
        if (!list) return false;
        if (frames_.first_ms < 0) frames_.first_ms = double(timer_.nsecsElapsed()) / 1e6;
        if (!list->looking() && frames_.filled_ms < 0) {
            frames_.filled_ms = double(timer_.nsecsElapsed()) / 1e6;
            frames_.rows = list->findChild<QListWidget*>()->count();
            QTimer::singleShot(0, list, &QDialog::reject);
        }
        return false;
    }

private:
    Frames& frames_;
    QElapsedTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    char scratch_template[] = "/tmp/draft-list-bench-XXXXXX";
    const fs::path scratch = ::mkdtemp(scratch_template);
    qputenv("XDG_STATE_HOME", (scratch / "state").c_str());
    QApplication app(argc, argv);
    const drafts::Store store;
    fill_folder(store.folder());

    std::vector<double> listing;
    std::size_t found = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        found = store.free_drafts().size();
        listing.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::size_t locks = 0;
    for (const auto& entry : fs::directory_iterator(store.folder())) {
        if (entry.path().extension() == ".lock") ++locks;
    }
    std::printf("folder: %d drafts, %d other files named like drafts\n", kDrafts, kJunk);
    std::printf(
        "finding the drafts: median %.1f ms, worst %.1f ms (%zu found, %zu lock files left)\n",
        median(listing), worst(listing), found, locks);

    if (argc > 1 && std::string(argv[1]) == "--find-only") return 0;

    QWidget main_screen;
    main_screen.resize(400, 300);
    main_screen.show();
    std::vector<double> first;
    std::vector<double> filled;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        WizardRecord record;
        Frames frames;
        ListWatch watch(frames);
        app.installEventFilter(&watch);
        run_pass(record, &main_screen);
        app.removeEventFilter(&watch);
        if (frames.first_ms < 0 || frames.filled_ms < 0) {
            std::fprintf(stderr, "the draft list did not show\n");
            return 1;
        }
        first.push_back(frames.first_ms);
        filled.push_back(frames.filled_ms);
        rows = frames.rows;
    }
    std::printf("作成 to the list's first frame: median %.1f ms, worst %.1f ms (target 16 ms)\n",
                median(first), worst(first));
    std::printf("作成 to the drafts listed: median %.1f ms, worst %.1f ms (%d rows)\n",
                median(filled), worst(filled), rows);
    fs::remove_all(scratch);
    return 0;
}
