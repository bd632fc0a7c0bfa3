#include "ui/on_demand_icon.hpp"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <optional>
#include <utility>

namespace zensomat {

namespace {

class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The rect is already aligned to the icon's actual size, so centring keeps it.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // QIcon hands the size over in device pixels and asks the engine below for
        // size / scale × scale again.
        return icon().pixmap(size / scale, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }

    bool isNull() override { return icon().isNull(); }

    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(make_);
        copy->made_ = made_;
        return copy;
    }

private:
    const QIcon& icon() {
        if (!made_) {
            made_ = make_();
        }
        return *made_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> made_;
};

class PictureIconEngine final : public QIconEngine {
public:
    PictureIconEngine(std::function<QImage()> picture, QSize size)
        : picture_(std::move(picture)), size_(size) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual = size_;
        if (actual.width() > size.width() || actual.height() > size.height()) {
            actual.scale(size, Qt::KeepAspectRatio);
        }
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Left in the picture's own form: window systems take icons as ARGB, which the
        // toolkit converts to anyway, and a copy of ours would only raise the peak.
        QPixmap picture = QPixmap::fromImage(picture_(), Qt::NoFormatConversion);
        const QSize actual = actualSize(size, mode, state);
        if (!picture.isNull() && picture.size() != actual) {
            picture = picture.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (!picture.isNull() && mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        return picture;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {size_}; }

    bool isNull() override { return size_.isEmpty(); }

    QIconEngine* clone() const override { return new PictureIconEngine(picture_, size_); }

private:
    std::function<QImage()> picture_;
    QSize size_;
};

}  // namespace

QIcon deferred_icon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(std::move(make)));
}

QIcon icon_made_for_each_request(std::function<QImage()> picture, QSize size) {
    return QIcon(new PictureIconEngine(std::move(picture), size));
}

}  // namespace zensomat
