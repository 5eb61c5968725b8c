#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// A follower's binding to one source object at a time: a dataset for a data
// source, a data source for a control or the grid. Binding another cuts the
// old source's connections to the follower, lets follow connect the new
// one's signals, and reports the change; so does the source's destruction,
// after which the binding is null.
template <class Source>
class SourceBinding
{
public:
    SourceBinding(QObject *follower, std::function<void(Source *)> follow, std::function<void()> changed)
        : m_follower(follower), m_follow(std::move(follow)), m_changed(std::move(changed))
    {
    }
    SourceBinding(const SourceBinding &) = delete;
    SourceBinding &operator=(const SourceBinding &) = delete;

    Source *get() const { return m_source; }
    operator Source *() const { return m_source; }
    Source *operator->() const { return m_source; }

    void bind(Source *source)
    {
        if (source == m_source)
            return;
        if (m_source)
            m_source->disconnect(m_follower);
        m_source = source;
        if (source) {
            m_follow(source);
            // The pointer is already null when destroyed arrives.
            QObject::connect(source, &QObject::destroyed, m_follower, [changed = m_changed] { changed(); });
        }
        m_changed();
    }

private:
    QObject *m_follower;
    std::function<void(Source *)> m_follow;
    std::function<void()> m_changed;
    QPointer<Source> m_source;
};
