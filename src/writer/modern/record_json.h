#pragma once

// The record as the modern page embeds it, so that the page can be opened
// again for editing: JSON inside <script type="application/json">, written so
// that no text can end the element or start a comment in it.
//
//   {"generator":"Mirevo creator 2.0.0","format":1,"title":"...",
//    "provider":{"name":"...","url":"..."},"design":"テンプレ1(Ver1)",
//    "edition":"modern","items":[{"question":"...","answer":"..."}, ...]}
//
// "skip_empty":true after "edition" when unanswered questions are left out
// of the page; the items hold all hundred all the same. Then the page's own
// name, as typed: "profile":{"name":"...","bio":"...","url":"..."}.
//
// Texts are the record's own, converted from Shift-JIS to UTF-8 and nothing
// else: questions keep their "\r\n" escapes, answers their CR LF line breaks.

#include <string>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo::writer {

inline constexpr int kRecordFormat = 1;
// Names the writer in the page, so that a reader knows which version wrote it.
inline constexpr std::string_view kGenerator = "Mirevo creator " MIREVO_VERSION;

// `text` as a JSON string, quotes included. Besides what JSON needs escaped,
// < > & and U+2028/U+2029 are written as \u escapes.
std::string json_string(std::string_view utf8);

std::string record_json(const WizardRecord& record);

}  // namespace mirevo::writer
