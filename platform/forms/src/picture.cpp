// Pictures: loading SVG and raster files, identity handles, drawings at other sizes.
#include "forms/forms.h"

#include "host/host.h"

#include "internal.h"

#include <QPainter>
#include <QSvgRenderer>

namespace forms {

// Pictures are loaded from SVG or raster files into data with an id, and a failed load gives a
// picture without data, whose handle and size are 0. The image made at load time is the main
// drawing; Data::at supplies other sizes from a small cache, rendering an SVG afresh from its file
// and scaling anything else.
long Picture::Handle() const {
    return data_ ? data_->id : 0;
}
int Picture::Width() const {
    return data_ ? data_->image.width() : 0;
}
int Picture::Height() const {
    return data_ ? data_->image.height() : 0;
}

Picture LoadPicture() {
    return Picture();
}

namespace {

QImage renderSvg(const QString& file, QSize size) {
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return QImage();
    // A default QSize is invalid, so callers that name no size get the SVG's own.
    if (!size.isValid() || size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
    return image;
}

} // namespace

// The returned reference may point into the cache: it holds only until a later call adds a size.
// With four sizes stored, a fifth drops the oldest.
const QImage& Picture::Data::at(QSize size) const {
    if (size == image.size() || size.isEmpty())
        return image;
    for (const QImage& s : sized)
        if (s.size() == size)
            return s;
    // A few sizes at most are ever asked of one picture (the chickens: 25 and 26 wide).
    if (sized.size() >= 4)
        sized.erase(sized.begin());
    QImage made = svgFile.isEmpty() ? QImage() : renderSvg(svgFile, size);
    // Raster pictures come here, and so does an SVG whose file can no longer be rendered.
    if (made.isNull())
        made = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sized.push_back(std::move(made));
    return sized.back();
}

Picture LoadPicture(const std::string& path) {
    // Sizes count only when both are positive, so -1 keeps the file's own size.
    return LoadPicture(path, -1, -1);
}

Picture LoadPicture(const std::string& path, int width, int height) {
    host::ensureApp();
    static long nextId = 1;
    // Paths starting with :/ name Qt resources and must reach Qt unchanged.
    const QString file =
        QString::fromStdString(path.rfind(":/", 0) == 0 ? path : detail::nativePath(path));
    QImage image;
    const bool svg = file.endsWith(".svg", Qt::CaseInsensitive);
    if (svg) {
        image = renderSvg(file, width > 0 && height > 0 ? QSize(width, height) : QSize());
        if (image.isNull())
            return Picture();
    } else {
        if (!image.load(file))
            return Picture();
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (width > 0 && height > 0 && image.size() != QSize(width, height))
            image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    auto data = std::make_shared<Picture::Data>();
    data->image = std::move(image);
    // Ids start at 1, which leaves 0 to mean no picture. Loading the same file twice gives two
    // ids.
    data->id = nextId++;
    if (svg)
        data->svgFile = file;
    return detail::Access::picture(std::move(data));
}

} // namespace forms
