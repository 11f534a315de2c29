#pragma once

// The modern edition of the page: the same record and design as the classic
// page, written for today's web. UTF-8, one self-contained file readable on a
// phone, every text from the record passed through the HTML sanitizer, and the
// record embedded as JSON so that the page can be opened again.

#include <string>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo::writer {

// The modern page's bytes (UTF-8 opened by a byte order mark, LF line ends).
// `record.noindex` adds the robots meta that asks search engines to leave the
// page out; `skip_empty` leaves unanswered questions out; `profile` names the
// page's owner in its title and under it, and its address fills og:url, the
// canonical link and og:image (the card, card_address).
std::string render_modern_page(const WizardRecord& record);

// The page's card, a picture for feeds, beside the page: "NAME-card.png" for
// the page NAME.html.
inline constexpr int kCardWidth = 1200;
inline constexpr int kCardHeight = 630;
std::string card_file_name(std::string_view page_stem);

// The card's address for the page at `page_url`: the same folder,
// card_file_name of the page's name ("index" for a folder's address).
std::string card_address(std::string_view page_url);

}  // namespace mirevo::writer
