#pragma once

// Saving the pictures as PNG files without holding up the screen: each
// picture is drawn on the thread that saves (its laid-out text is not shared
// between threads), one per turn of the event loop, and encoded and written
// on a worker, a few at a time so that no more than a handful are held.
//
// PNG loses nothing at any compression; the fast setting (zlib level 1)
// encodes several times faster than Qt's default, for files about a fifth
// larger. Each file is written whole or not at all (see
// writer::write_file_atomically).

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <optional>

#include "text/result.h"
#include "writer/atomic_file.h"

namespace mirevo::pictures {

class AnswerPictures;

// Qt's PNG quality that gives zlib level 1: it maps quality q to level
// (100 - q) * 9 / 91, so 80 to 89 give 1.
inline constexpr int kFastPngQuality = 85;

// `picture` as PNG bytes at the fast setting; empty when it cannot be encoded.
QByteArray fast_png(const QImage& picture);

// Encodes `picture` and writes it as `path`.
writer::WriteResult save_png(const QImage& picture, const QString& path);

class PictureSaver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureSaver)

public:
    // Picture i of `pictures` goes to paths[i]; `pictures` must outlive the saver.
    PictureSaver(const AnswerPictures& pictures, QStringList paths, QObject* parent = nullptr);
    // Waits for the pictures being written: none is left half written.
    ~PictureSaver() override;

    void start();
    // No picture is begun after this; those under way are finished.
    void stop();

    int count() const { return int(paths_.size()); }
    int saved() const { return saved_; }
    bool stopped() const { return stopped_; }
    // The first save that failed, with its path; the others then stop.
    const std::optional<Failure<writer::WriteReason>>& failure() const { return failure_; }
    const QString& failed_path() const { return failed_path_; }

signals:
    void progressed(int saved, int count);
    // Every picture saved, or the saving stopped or failed.
    void finished();

private:
    void draw_next();
    void written(int index, const writer::WriteResult& result);

    const AnswerPictures& pictures_;
    QStringList paths_;
    QThreadPool pool_;
    int next_ = 0;  // the next picture to draw
    int in_flight_ = 0;
    int most_in_flight_ = 0;
    int saved_ = 0;
    bool stopped_ = false;
    bool drawing_planned_ = false;
    bool ended_ = false;
    std::optional<Failure<writer::WriteReason>> failure_;
    QString failed_path_;
};

}  // namespace mirevo::pictures
