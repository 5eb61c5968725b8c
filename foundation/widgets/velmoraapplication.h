#pragma once

#include <QApplication>
#include <QLocale>

#include <memory>

class QtInteraction;

// The application object of every Velmora program. Its construction is the
// shared start-up work: the user's locale becomes the default, Qt's own
// texts are translated into the user's language, the Qt dialogs become the
// interaction, and the folders are derived provisionally
// (StartUp derives them again under the final title). It is also the
// general error handler: an exception escaping an event handler is shown
// as an error message and the program goes on.
class VelmoraApplication : public QApplication
{
    Q_OBJECT

public:
    VelmoraApplication(int &argc, char **argv);
    ~VelmoraApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // The user's language, or German, the programs' own, when the user has
    // chosen none (the C locale).
    static QLocale userLanguage();

private:
    void installQtTranslations();

    std::unique_ptr<QtInteraction> m_interaction;
};
