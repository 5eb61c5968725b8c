#pragma once

#include <QPointer>

class QWidget;

// The one form of its kind for a whole run, which every screen calls. The
// launcher makes it at start-up with its main window as the owner and frees
// it at the end; used before that, it is made on the spot without an owner.
template <class Form>
class SingleForm
{
public:
    static void create(QWidget *owner)
    {
        if (!form())
            form() = new Form(owner);
    }
    static void destroy() { delete form().data(); }
    static Form *instance()
    {
        create(nullptr);
        return form();
    }

private:
    static QPointer<Form> &form()
    {
        static QPointer<Form> made;
        return made;
    }
};
