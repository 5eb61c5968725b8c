#include "launcher/launcherforms.h"

#include "launcher/about/aboutbox.h"
#include "launcher/pages.h"
#include "launcher/pathform.h"

#include "database_ui/recedit/tdbrecedit.h"
#include "database_ui/tool/dbtool.h"
#include "foundation/widgets/dlgform.h"
#include "foundation/widgets/singleform.h"

#include <QPointer>

namespace {

struct Forms
{
    QPointer<QWidget> owner;
    QPointer<TPathForm> pathForm;
    QPointer<TResForm> resForm;
    QPointer<TAboutBox> aboutBox;
};

Forms &forms()
{
    static Forms instance;
    return instance;
}

template <class Form, class... Args>
Form *ensure(QPointer<Form> &form, Args... args)
{
    if (!form)
        form = new Form(args..., forms().owner.data());
    return form;
}

} // namespace

void CreateLauncherForms(QWidget *owner)
{
    forms().owner = owner;
    PathForm();
    ResForm();
    AboutBox();
    SingleForm<TdbTool>::create(owner);
    SingleForm<TdbRecEdit>::create(owner);
    SingleForm<TDlgForm>::create(owner);
}

void DestroyLauncherForms()
{
    delete forms().pathForm.data();
    delete forms().resForm.data();
    delete forms().aboutBox.data();
    SingleForm<TdbTool>::destroy();
    SingleForm<TdbRecEdit>::destroy();
    SingleForm<TDlgForm>::destroy();
}

TPathForm *PathForm()
{
    return ensure(forms().pathForm);
}

TResForm *ResForm()
{
    return ensure(forms().resForm);
}

TAboutBox *AboutBox()
{
    return ensure(forms().aboutBox, TAboutBox::Style::Launcher);
}
