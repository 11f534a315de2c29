/*
 * Saves drawn pictures as PNG files. Each picture is drawn on the saver's thread, at most one per
 * event-loop turn, then encoded and written on a pool thread. Each result comes back through a
 * queued call to written, which counts it, keeps only the first failure and starts the next draw.
 * ended_ makes sure finished is emitted once.
 */
#include "pictures/picture_saver.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <string_view>
#include <utility>

#include "pictures/answer_pictures.h"

namespace mirevo::pictures {

// Encodes into an in-memory buffer; an empty array means the encoding failed, and save_png checks
// for that.
QByteArray fast_png(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kFastPngQuality);
    if (!writer.write(picture)) return {};
    return png;
}

writer::WriteResult save_png(const QImage& picture, const QString& path) {
    const QByteArray png = fast_png(picture);
    if (png.isEmpty()) {
        return fail(writer::WriteReason::cannot_create, 0, "PNG に変換できませんでした");
    }
    return writer::write_file_atomically(
        QFile::encodeName(path).toStdString(),
        std::string_view(png.constData(), std::size_t(png.size())));
}

PictureSaver::PictureSaver(const AnswerPictures& pictures, QStringList paths, QObject* parent)
    : QObject(parent), pictures_(pictures), paths_(std::move(paths)) {
    // One picture waits, drawn, for each worker, so that none stands idle.
    most_in_flight_ = 2 * std::max(1, pool_.maxThreadCount());
}

PictureSaver::~PictureSaver() {
    // Tasks capture `this` and post back to it, so none may outlive the saver.
    pool_.waitForDone();
}

void PictureSaver::start() {
    // With no paths nothing would ever call written, so finished is emitted here.
    if (count() == 0) {
        ended_ = true;
        emit finished();
        return;
    }
    draw_next();
}

void PictureSaver::stop() {
    stopped_ = true;
    // With nothing in flight no written call will follow, so stop must end the run itself.
    if (in_flight_ == 0 && !ended_) {
        ended_ = true;
        emit finished();
    }
}

void PictureSaver::draw_next() {
    // Cleared first, so written may start a draw whenever no timer is pending.
    drawing_planned_ = false;
    if (stopped_ || next_ >= count() || in_flight_ >= most_in_flight_) return;
    const int index = next_++;
    QImage picture = pictures_.draw(index);
    ++in_flight_;
    // The picture is moved into the task and the path is copied, so the worker reads no member
    // except when it posts the result back.
    pool_.start([this, index, picture = std::move(picture), path = paths_[index]] {
        const writer::WriteResult result = save_png(picture, path);
        QMetaObject::invokeMethod(
            this, [this, index, result] { written(index, result); }, Qt::QueuedConnection);
    });
    // The next one on the next turn, so that the screen answers in between.
    if (next_ < count() && in_flight_ < most_in_flight_) {
        drawing_planned_ = true;
        QTimer::singleShot(0, this, &PictureSaver::draw_next);
    }
}

void PictureSaver::written(int index, const writer::WriteResult& result) {
    --in_flight_;
    if (result) {
        ++saved_;
    } else if (!failure_) {
        // Only the first failure is kept, and it stops further drawing.
        failure_ = result.error();
        failed_path_ = paths_[index];
        stopped_ = true;
    }
    emit progressed(saved_, count());
    const bool all_done = next_ >= count() || stopped_;
    if (all_done && in_flight_ == 0) {
        if (!ended_) {
            ended_ = true;
            emit finished();
        }
        return;
    }
    // A pending timer will draw anyway, and calling here too would start an extra draw.
    if (!drawing_planned_) draw_next();
}

}  // namespace mirevo::pictures
