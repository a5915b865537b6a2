#pragma once

namespace VyxCore
{

// The four states of an atom.
enum AbstractContainerAtomState : int
{
    CurrentState = 0,
    DefaultState = 1,
    UndoState = 2,
    AutoState = 3
};

// The parameters of an atom.
enum AtomParameter : int
{
    ParameterMin = 0,
    ParameterMax = 1,
    ParameterMinReal = 2,
    ParameterMaxReal = 3,
    ParameterMaxLength = 4,
    ParameterRegExp = 5,
    ParameterMaxNumberStateValues = 6,
    ParameterAllowedValues = 7,
    // the atom's path, supplied by the container
    ParameterName = 8
};

// The actions of an atom.
enum AtomAction : int
{
    ActionReset = 0,
    ActionUndo = 1,
    ActionAuto = 2,
    ActionSaveCurrentStateAsUndoState = 3
};

} // namespace VyxCore
