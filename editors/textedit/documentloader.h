#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

// Puts a text into a text box piece by piece from the event loop, so that a
// file of many megabytes does not freeze the window while it is laid out.
// While loading, the box is read-only and keeps no undo history.
class DocumentLoader : public QObject
{
    Q_OBJECT

public:
    explicit DocumentLoader(QPlainTextEdit *editor);

    // Replaces the box's text; a short text goes in at once. The text uses
    // "\n" as its only line end.
    void start(const QString &text);
    // Inserts what is left now; nothing happens when no load runs.
    void finish();
    // Stops a load; what is in the box stays.
    void cancel();
    bool isLoading() const { return m_position >= 0; }

    // Texts up to this length go in at once; longer ones piecewise.
    static constexpr qsizetype ChunkSize = 1 << 20;

signals:
    void loaded();

private:
    void insertChunk();
    void end();

    QPointer<QPlainTextEdit> m_editor;
    QTimer m_next;
    QString m_text;
    qsizetype m_position = -1;
    bool m_wasReadOnly = false;
};
