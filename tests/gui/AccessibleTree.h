// What the accessibility interface tells a screen reader of a window: the role, name and
// showing state of each object under it, depth first, in the order the interface lists
// them. On GTK that is ATK, whose calls are found in the libraries the toolkit already
// loaded (the tests build without GTK's headers); elsewhere nothing is told.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <vector>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace AccessibleTree {

struct Node {
    wxString role; // e.g. "label", "push button"
    wxString name;
    bool showing = false;
};

#ifdef __WXGTK__

namespace Detail {

template <class Function>
Function Find(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

inline void Walk(void* object, std::vector<Node>& nodes)
{
    using Count = int (*)(void*);
    using Child = void* (*)(void*, int);
    using Text = const char* (*)(void*);
    using Role = int (*)(void*);
    using RoleName = const char* (*)(int);
    using States = void* (*)(void*);
    using Contains = int (*)(void*, int);
    using StateByName = int (*)(const char*);
    using Unref = void (*)(void*);
    static const auto count = Find<Count>("atk_object_get_n_accessible_children");
    static const auto child = Find<Child>("atk_object_ref_accessible_child");
    static const auto name = Find<Text>("atk_object_get_name");
    static const auto role = Find<Role>("atk_object_get_role");
    static const auto roleName = Find<RoleName>("atk_role_get_name");
    static const auto states = Find<States>("atk_object_ref_state_set");
    static const auto contains = Find<Contains>("atk_state_set_contains_state");
    static const auto stateByName = Find<StateByName>("atk_state_type_for_name");
    static const auto unref = Find<Unref>("g_object_unref");
    void* set = states(object);
    const char* text = name(object);
    nodes.push_back({wxString::FromUTF8(roleName(role(object))), text ? wxString::FromUTF8(text) : wxString(),
                     contains(set, stateByName("showing")) != 0});
    unref(set);
    const int children = count(object);
    for (int i = 0; i < children; ++i) {
        if (void* next = child(object, i)) {
            Walk(next, nodes);
            unref(next);
        }
    }
}

} // namespace Detail

// The objects under the window and the window's own first; none when the interface
// cannot be reached.
inline std::vector<Node> Of(wxWindow& window)
{
    std::vector<Node> nodes;
    const auto accessible = Detail::Find<void* (*)(void*)>("gtk_widget_get_accessible");
    if (accessible && Detail::Find<int (*)(void*)>("atk_object_get_n_accessible_children"))
        Detail::Walk(accessible(window.GetHandle()), nodes);
    return nodes;
}

#else

inline std::vector<Node> Of(wxWindow&)
{
    return {};
}

#endif

} // namespace AccessibleTree
