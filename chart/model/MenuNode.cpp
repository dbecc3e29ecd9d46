/*
 * Keeps one menu level as four parallel tables, with submenus as child nodes, so edits and copies
 * recurse down the tree. Row i of each table describes the same item; AddItem appends to all four
 * and Clear empties all four to keep it so. Platform handles follow a separate rule: the topmost
 * built level releases the menus of its whole subtree.
 */
#include "chart/model/MenuNode.h"

#include "chart/model/Output.h"

namespace kv::chart {

MenuNode::~MenuNode() {
    ReleaseHandles();
}

bool MenuNode::AddItem(std::uint16_t id, const char* text, std::unique_ptr<MenuNode> submenu,
                       std::uint16_t state) {
    if (ids_.Count() >= kMaxTableCount) return false;
    ids_.Append(id);
    texts_.Append(std::make_unique<TextValue>(text ? text : ""));
    states_.Append(state);
    submenus_.Append(std::move(submenu));
    return true;
}

void MenuNode::SetItemText(std::uint16_t id, const char* text) {
    for (std::uint16_t i = 1; i <= Count(); ++i) {
        if (Id(i) == id) (*texts_.Element(i))->Assign(text ? text : "");
        if (MenuNode* sub = Submenu(i)) sub->SetItemText(id, text);
    }
}

void MenuNode::SetItemState(std::uint16_t id, std::uint16_t state) {
    for (std::uint16_t i = 1; i <= Count(); ++i) {
        if (Id(i) == id) *states_.Element(i) = state;
        if (MenuNode* sub = Submenu(i)) sub->SetItemState(id, state);
    }
}

void MenuNode::CopyFrom(const MenuNode& other) {
    // Copying a node onto itself would chase its own growing Count() until the tables are full.
    if (&other == this) return;
    for (std::uint16_t i = 1; i <= other.Count(); ++i) {
        std::unique_ptr<MenuNode> sub;
        if (const MenuNode* from = other.Submenu(i)) {
            sub = std::make_unique<MenuNode>();
            sub->CopyFrom(*from);
        }
        // A full table ends the copy early and keeps the items added so far; the copied nodes
        // start with handle 0, so no menu gets two owners.
        if (!AddItem(other.Id(i), other.Text(i), std::move(sub), other.State(i))) return;
    }
}

void MenuNode::Clear() {
    // Comes before the tables are emptied: a submenu node destroyed first would release its own
    // menu, which releasing this level would then destroy a second time.
    ReleaseHandles();
    ids_.Clear();
    texts_.Clear();
    states_.Clear();
    submenus_.Clear();
}

std::uint16_t MenuNode::Id(std::int64_t item) const {
    const std::uint16_t* id = ids_.Element(item);
    return id ? *id : 0;
}

const char* MenuNode::Text(std::int64_t item) const {
    const auto* text = texts_.Element(item);
    return text ? (*text)->Text() : "";
}

std::uint16_t MenuNode::State(std::int64_t item) const {
    const std::uint16_t* state = states_.Element(item);
    return state ? *state : 0;
}

MenuNode* MenuNode::Submenu(std::int64_t item) const {
    const auto* sub = submenus_.Element(item);
    return sub ? sub->get() : nullptr;
}

void MenuNode::ReleaseHandles() {
    // Destroying a popup menu destroys the submenus appended to it: when this level was built,
    // its submenus' handles go with it and are only forgotten.
    if (handle) {
        ChartOutput().ReleaseMenu(handle);
        handle = 0;
        ForgetHandles();
        return;
    }
    // A level without a menu may still hold submenus that were built on their own, so the search
    // goes on below.
    for (auto& sub : submenus_) {
        if (sub) sub->ReleaseHandles();
    }
}

void MenuNode::ForgetHandles() {
    for (auto& sub : submenus_) {
        if (!sub) continue;
        sub->handle = 0;
        sub->ForgetHandles();
    }
}

}  // namespace kv::chart
