#pragma once

// How the windows show a box without pulling the floor from under a widget.
//
// A box runs an event loop of its own. Opened from inside a widget's key
// handler or signal (an editor's textEdited, a delegate's event filter), it
// lets that widget be closed and deleted while its own call stack is still
// running, and the program ends on a deleted object. So:
//
// - Put `const DeferredBoxes deferBoxes;` at the top of every window handler
//   that can reach the logic's boxes: key handlers, an editor's signals, a
//   window's timer. The boxes that only tell (message, information, error)
//   asked for while one such scope is alive wait in QtUserDialogs and show
//   one after the other from the event loop, once the handler has returned.
//   The logic goes on at once, as if the operator had already answered.
// - Questions (OK/Cancel, Yes/No) are never deferred: the caller needs the
//   answer. Ask them from a button or a menu, never from an editor's handler.
// - Around every box QtUserDialogs keeps the operator's place: the widget
//   that had the keys gets them back (and its window is activated) when the
//   box closes. The log grid keeps its cell editor open while a box is up,
//   so the operator goes on typing in the same cell, text and caret.
// - A box never comes while another one is up: boxes that only tell wait
//   for the one in front of them.
//
// One user-interface thread: the scope is a plain counter.
class DeferredBoxes {
public:
    DeferredBoxes() { ++s_depth; }
    ~DeferredBoxes() { --s_depth; }
    DeferredBoxes(const DeferredBoxes &) = delete;
    DeferredBoxes &operator=(const DeferredBoxes &) = delete;

    static bool active() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};
