#pragma once

// The answers as pictures to post: images in the design's colours and its
// family's style, drawn with Qt's painting alone (no browser), sized for phone
// feeds, which show a 4:5 picture whole.
//
// Text is laid out with Qt's font database, so a QGuiApplication (or
// QApplication) must exist while pictures are laid out and drawn.

#include <QImage>
#include <memory>
#include <vector>

#include "record/wizard_record.h"
#include "share/picture_plan.h"

class QPainter;

namespace mirevo::pictures {

using share::kMaxHeight;
using share::kMinHeight;
using share::kMinTextPixels;
using share::kWidth;

// The questions `questions` (1 to 100, in the order given; empty: all) of
// `record` with their answers, in record.design's colours, as images
// kWidth wide and at most kMaxHeight tall. Split only between questions,
// unless one question with its answer is taller than a whole image (or than
// the room under the title, which never stands alone): then its lines run on
// from one image to the next. Each is numbered "1/12" at its foot, the set
// title on the first, the provider's credit on the last; several images share
// kMaxHeight, a single one is cut to its content (kMinHeight at least). A
// record without a design is drawn in the first design.
std::vector<QImage> draw_answers(const WizardRecord& record,
                                 const std::vector<int>& questions = {});

// What goes on which picture is the core's plan (share/picture_plan.h).
using share::LineRange;
using share::Piece;
using share::Sheet;

// The pictures of a set laid out once, drawn one at a time: a set of long
// answers makes dozens of pictures, which a caller need not hold all at once.
class AnswerPictures final {
public:
    explicit AnswerPictures(const WizardRecord& record, const std::vector<int>& questions = {});
    ~AnswerPictures();
    AnswerPictures(AnswerPictures&&) noexcept;
    AnswerPictures& operator=(AnswerPictures&&) noexcept;

    int count() const;
    const std::vector<Sheet>& sheets() const;
    QSize size(int index) const;

    // Picture `index` (0 to count() - 1) on `painter`, in picture coordinates:
    // scale the painter to draw a smaller preview.
    void paint(int index, QPainter& painter) const;
    QImage draw(int index) const;

private:
    struct Layout;
    std::unique_ptr<Layout> layout_;
};

}  // namespace mirevo::pictures
