#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

// Every error window the error library shows while this lives: what it showed, then dismissed.
class ErrorWindows : public QObject
{
public:
    struct Shown
    {
        QString title;
        QString kind;
        QString message;
    };

    ErrorWindows();
    QVector<Shown> shown;

private:
    void dismissOpenWindows();
    QTimer m_timer;
};
