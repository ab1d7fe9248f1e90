#pragma once
// ITargetedAction: the part of an action that acts on a target it recognises. Actions live in the
// window layer (TBasicAction derives from this); a data link offers them its data source here,
// so the data layer needs no window class to serve the actions aimed at its dataset.
class TObject;

class ITargetedAction {
public:
    // Whether the action can act on Target by itself (a standard action on its kind of target).
    virtual bool HandlesTarget(TObject* Target) = 0;
    // Acts on Target; true when it ran.
    virtual bool ExecuteTarget(TObject* Target) = 0;
    // Sets the action's state from Target, which it handles.
    virtual void UpdateTarget(TObject* Target) = 0;

protected:
    ~ITargetedAction() = default;
};
