#include "cli/preview_sample.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "text/encoding.h"

namespace mirevo::cli {

namespace {

constexpr std::string_view kTitle = "見本 わたしに100の質問";
constexpr std::string_view kProviderName = "Mirevo 見本の質問集";
constexpr std::string_view kProviderUrl = "https://example.com/";

struct SamplePair {
    std::string_view question;  // as a set file holds it, "\r\n" marking a line break
    std::string_view answer;    // as typed, a line break being CR LF
};

// Cycled through the hundred questions; some hold line breaks and markup, as
// real answers do.
constexpr std::array<SamplePair, 12> kPairs{{
    {"お名前（ハンドル）を教えてください。", "みれぼ です。"},
    {"星座は？", "おひつじ座。"},
    {R"(住んでいるところは？\r\n（だいたいで大丈夫です）)", "海の見える町。\r\n坂道が多いです。"},
    {"好きな食べ物は？", "<b>カレー</b>とおにぎり。"},
    {"苦手な食べ物は？", "とくになし。"},
    {"休日はなにをして過ごしますか？", "散歩と昼寝。\r\n雨の日は本を読みます。"},
    {"最近読んだ本を一冊。", "『星の見える丘』という短編集。"},
    {"好きな季節とその理由は？", "秋。空気が澄んでいるから。"},
    {"朝型ですか、夜型ですか？", "どちらかといえば夜型です &hearts;"},
    {"このページを作ったきっかけは？", "Mirevo で手軽に作れると聞いて。"},
    {"いま一番ほしいものは？", "新しい<i>スニーカー</i>。"},
    {R"(最後にひとこと。\r\nありがとうございました！)",
     "ここまで読んでくださって\r\nありがとうございました！"},
}};

}  // namespace

WizardRecord preview_sample() {
    WizardRecord record;
    record.set_name = encoding::to_sjis(kTitle);
    // The reader keeps each line's line end, so the sample does too.
    record.provider_name.assign(encoding::to_sjis(std::string(kProviderName) + "\n"));
    record.provider_url.assign(encoding::to_sjis(std::string(kProviderUrl) + "\n"));
    for (int i = 1; i <= kQuestionCount; ++i) {
        const SamplePair& pair = kPairs[(i - 1) % kPairs.size()];
        char lead[8];
        std::snprintf(lead, sizeof lead, "%03d.", i);
        record.questions[i].assign(encoding::to_sjis(lead + std::string(pair.question) + "\n"));
        record.answers[i].assign(encoding::to_sjis(pair.answer), kAnswerLimit);
    }
    return record;
}

}  // namespace mirevo::cli
