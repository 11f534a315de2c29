/*
 * Turns a record into page bytes: a record whose design find_design does not know fails with
 * unknown_design and its design name in UTF-8; otherwise the modern writer runs, or render_page
 * followed by encode_page in the chosen encoding.
 */
#include "writer/modern/page_edition.h"

#include "text/encoding.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"
#include "writer/page_render.h"

namespace mirevo::writer {

Result<std::string, RenderReason> render_edition(const WizardRecord& record, Edition edition,
                                                 PageEncoding encoding) {
    if (!find_design(record.design.view())) {
        return fail(RenderReason::unknown_design, 0, encoding::to_utf8(record.design.view()));
    }
    if (edition == Edition::modern) return render_modern_page(record);
    return encode_page(render_page(record), encoding);
}

PageEncoding record_encoding(const WizardRecord& record) {
    return record.classic_utf8 ? PageEncoding::utf8 : PageEncoding::shift_jis;
}

}  // namespace mirevo::writer
