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

class QPainter;

namespace mirevo::pictures {

inline constexpr int kWidth = 1080;
inline constexpr int kMaxHeight = 1350;
inline constexpr int kMinTextPixels = 32;  // reads on a phone at 1080 wide
// A set that fits on one picture is cut to its content, but no wider than
// 1.91:1, the widest picture the feeds show whole.
inline constexpr int kMinHeight = 566;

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

// Lines [first, first + count) of a laid-out text.
struct LineRange {
    int first = 0;
    int count = 0;
    bool operator==(const LineRange&) const = default;
};

// A question with its answer as placed on one picture: whole, or the part of
// one too tall for a picture. A part that carries on an answer has no
// question lines.
struct Piece {
    int question = 0;  // 1 to 100
    LineRange question_lines;
    LineRange answer_lines;
    int top = 0;  // y of its first box on the picture
    int height = 0;
};

// What one picture holds, top to bottom.
struct Sheet {
    bool title = false;  // the set title heads it
    std::vector<Piece> pieces;
    bool credit = false;  // the provider's credit closes it
    int credit_top = 0;   // y of the credit, when it is here
    int height = kMaxHeight;
};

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
