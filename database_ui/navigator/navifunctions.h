#pragma once

#include <QString>

// The navigator's buttons and menu entries as a function string sees them:
// by component name ("btFirst", "mnDelAll", "lRec").
class NaviParts
{
public:
    virtual ~NaviParts() = default;
    virtual void setShown(const QString &name, bool shown) = 0;
    virtual bool isShown(const QString &name) const = 0;
    // Every button, menu entry and separator the navigator owns.
    virtual void setAllShown(bool shown) = 0;
};

// Applies a function string: a comma list of items, each switching the
// parts of its code on when it holds a capital letter, off when written in
// lower case; "+" in front forces on, then "-" forces off. Codes compare
// with the item's first three letters, except the whole-item codes; the
// shorthands "r", "w", "w-" and "w+" expand where they stand.
void applyFunctionString(const QString &functions, NaviParts &parts);
