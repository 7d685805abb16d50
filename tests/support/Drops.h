#pragma once

// Files dropped on a widget as a file manager drops them.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <vector>

// Drops files on a widget at a point of it, with more links after them.
inline void drop(QWidget* on, const std::vector<std::filesystem::path>& files, QPoint at = {5, 5},
                 const QList<QUrl>& more = {}) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::filesystem::path& file : files)
        urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
    data->setUrls(urls + more);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &dropped);
    QCoreApplication::processEvents();
    delete data;
}
