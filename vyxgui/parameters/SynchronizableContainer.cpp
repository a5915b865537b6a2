/*
 * Keeps Qt widgets and the atoms of a model in step, in both directions. SetMapping binds a key to
 * one widget or to a group of radio buttons. A user's edit enters through the slot Changed(),
 * which reads the widget and writes the atom; a callback registered in the model answers changes
 * with UpdateWidget, which refreshes the bound widgets with their signals blocked, so that a
 * refresh does not come back as an edit. Hidden widgets are skipped and caught up by the event
 * filter when shown. The methods call each other with mMutex held, so it must be recursive.
 */
#include "vyxgui/parameters/SynchronizableContainer.h"

#include <climits>
#include <new>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>

#include "vyxcore/base/VariantEqual.h"
#include "vyxcore/container/AbstractContainerXPath.h"
#include "vyxgui/FileDirChooser.h"

namespace VyxGui
{

using VyxCore::AbstractContainerStandaloneAtom;
using VyxCore::CurrentState;

namespace
{
const QString kPostSet = QStringLiteral("PostSet");
const QString kModelParameter = QStringLiteral("model");

QVariant CurrentValue(const AbstractContainerStandaloneAtom& rAtom)
{
    // a state is never an empty list
    return rAtom.GetState(CurrentState).first();
}

// Without the parameter the default QVariant turns into an empty list, which callers read as "no
// list of choices".
QList<QVariant> AllowedValues(const AbstractContainerStandaloneAtom& rAtom)
{
    return rAtom.GetAtomParameter(VyxCore::ParameterAllowedValues, QVariant()).toList();
}

// -1 stands for a missing parameter. UpdateComboBox makes a box editable only from 0 upwards, so
// an atom without this parameter gets a pure pick list.
int MaxLength(const AbstractContainerStandaloneAtom& rAtom)
{
    return rAtom.GetAtomParameter(VyxCore::ParameterMaxLength, -1).toInt();
}

QRegularExpression Expression(const AbstractContainerStandaloneAtom& rAtom)
{
    return rAtom.GetAtomParameter(VyxCore::ParameterRegExp, QVariant()).value<QRegularExpression>();
}

// Compared as allowed values always were: the text converted to each allowed value's type.
bool EqualsAnAllowedValue(const QList<QVariant>& rAllowed, const QString& rText)
{
    const QVariant text(rText);
    for (const QVariant& allowed : rAllowed)
    {
        if (VyxCore::VariantEqual(allowed, text))
        {
            return true;
        }
    }
    return false;
}

template <typename Box> void SetRangeThenValue(Box* pBox, const AbstractContainerStandaloneAtom& rAtom)
{
    // the range first, so that the value lands within the new one
    pBox->setMinimum(rAtom.GetAtomParameter(VyxCore::ParameterMin, INT_MIN).toInt());
    pBox->setMaximum(rAtom.GetAtomParameter(VyxCore::ParameterMax, INT_MAX).toInt());
    pBox->setValue(CurrentValue(rAtom).toInt());
}
} // namespace

VyxCore::AbstractContainer SynchronizableContainer::mDummyModel;

SynchronizableContainerPostSetCallback::SynchronizableContainerPostSetCallback(
    SynchronizableContainer* pContainer)
    : VyxCore::AbstractContainerCallback(kPostSet)
{
    // Stored as void*, so OnAtomChanged must cast back to exactly this type. The pointer does not
    // own the container, whose destructor therefore takes the callback out of the model.
    SetParameter(kModelParameter, QVariant::fromValue(static_cast<void*>(pContainer)));
}

SynchronizableContainerPostSetCallback::~SynchronizableContainerPostSetCallback() = default;

// The old and new values passed in are not used: UpdateWidget reads the state from the model
// again. Its flags here ask for the first exactly matching mapping key only, with notification.
void SynchronizableContainerPostSetCallback::OnAtomChanged(VyxCore::ModelInterface& rModel,
                                                           const QString& rPath,
                                                           const QList<QVariant>& rOldValues,
                                                           const QList<QVariant>& rNewValues)
{
    if (!HasParameter(kModelParameter))
    {
        return;
    }
    QVariant model = GetParameter(kModelParameter);
    const QMetaType voidPointer = QMetaType::fromType<void*>();
    // convert() changes the local copy in place, so a parameter holding another type is accepted
    // if Qt can turn it into a void*; otherwise the change is dropped.
    if (model.metaType() != voidPointer && !model.convert(voidPointer))
    {
        return;
    }
    SynchronizableContainer* container = static_cast<SynchronizableContainer*>(model.value<void*>());
    if (container)
    {
        container->UpdateWidget(rPath, false, true, true);
    }
}

SynchronizableContainer::SynchronizableContainer(VyxCore::ModelInterface& rModel, QObject* parent)
    : QObject(parent), mModel(rModel),
      mpPostSetCallback(new (std::nothrow) SynchronizableContainerPostSetCallback(this))
{
    // The nothrow allocation may yield null. The container then still writes edits to the model,
    // but changes of the model no longer trigger a refresh.
    if (mpPostSetCallback)
    {
        mModel.SetCallback(mpPostSetCallback);
    }
}

// The callback carries a raw pointer to this container, so it has to leave the model before the
// container is gone. The maps are emptied first, under the lock, so nothing is left to match by
// then.
SynchronizableContainer::~SynchronizableContainer()
{
    QMutexLocker locker(&mMutex);
    mMapping.clear();
    mMatchingKeysCache.clear();
    if (mpPostSetCallback)
    {
        // the model deletes it
        mModel.ClearCallback(mpPostSetCallback);
        mpPostSetCallback = nullptr;
    }
}

void SynchronizableContainer::SetMapping(const QString& rKey, QWidget* pWidget)
{
    SetMapping(rKey, QList<QWidget*>() << pWidget);
}

// A list of button pointers does not convert to a list of widget pointers, so it is copied one by
// one. The order must be kept: button i stands for allowed value i.
void SynchronizableContainer::SetMapping(const QString& rKey, const QList<QAbstractButton*>& rButtons)
{
    QList<QWidget*> widgets;
    widgets.reserve(rButtons.size());
    for (QAbstractButton* button : rButtons)
    {
        widgets.append(button);
    }
    SetMapping(rKey, widgets);
}

// The other overloads end here. An empty list changes nothing; in particular it does not unbind
// the key, which is the job of RemoveMapping.
void SynchronizableContainer::SetMapping(const QString& rKey, const QList<QWidget*>& rWidgets)
{
    QMutexLocker locker(&mMutex);
    if (rWidgets.isEmpty())
    {
        return;
    }
    // The list holds QPointers, so a widget destroyed later reads as null while its entry stays
    // until RemoveMapping.
    WidgetList widgets;
    widgets.reserve(rWidgets.size());
    for (QWidget* widget : rWidgets)
    {
        widgets.append(widget);
    }
    // A further binding of the same key is kept beside the earlier ones, and UpdateWidget serves
    // them all.
    mMapping.insert(rKey, widgets);
    // Remembered match lists were computed without this key and would hide it from UpdateWidget
    // and Changed().
    mMatchingKeysCache.clear();
    for (QWidget* widget : rWidgets)
    {
        // Null entries are only skipped here, not taken out of the list, so the buttons after them
        // keep their positions.
        if (widget)
        {
            ConnectWidget(widget);
            widget->installEventFilter(this);
        }
    }
    // Fills the new widgets from the model at once if they are visible, and notifies as for a
    // change of the atom.
    UpdateWidget(rKey, false, true, true);
}

// Connects the signal that reports an edit for each supported kind. Labels and unknown kinds get
// no connection, so they never start a write through this class.
void SynchronizableContainer::ConnectWidget(QWidget* pWidget)
{
    // Changed is also a signal that takes a key. The typed pointer picks the overload without
    // arguments, and Qt drops the arguments of the widgets' signals when calling it.
    void (SynchronizableContainer::*slot)() = &SynchronizableContainer::Changed;
    if (QLineEdit* lineEdit = qobject_cast<QLineEdit*>(pWidget))
    {
        connect(lineEdit, &QLineEdit::textChanged, this, slot);
    }
    else if (QComboBox* comboBox = qobject_cast<QComboBox*>(pWidget))
    {
        // An editable box can change by choice or by typing, so both signals are needed; typing
        // alone need not change the index.
        connect(comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, slot);
        connect(comboBox, &QComboBox::editTextChanged, this, slot);
    }
    else if (QSpinBox* spinBox = qobject_cast<QSpinBox*>(pWidget))
    {
        connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, slot);
    }
    else if (QCheckBox* checkBox = qobject_cast<QCheckBox*>(pWidget))
    {
        connect(checkBox, &QCheckBox::stateChanged, this, slot);
    }
    else if (QSlider* slider = qobject_cast<QSlider*>(pWidget))
    {
        connect(slider, &QSlider::valueChanged, this, slot);
    }
    else if (CustomWidgets::FileDirChooser* chooser = qobject_cast<CustomWidgets::FileDirChooser*>(pWidget))
    {
        connect(chooser, &CustomWidgets::FileDirChooser::ChoiceChanged, this, slot);
    }
    else if (QRadioButton* radioButton = qobject_cast<QRadioButton*>(pWidget))
    {
        // clicked, unlike toggled, is not emitted by setChecked nor by the neighbour that loses
        // its check, so the group is not written a second time for that neighbour.
        connect(radioButton, &QRadioButton::clicked, this, slot);
    }
}

// Compares plain text, not path steps: "a/b" also removes "a/bc", and an empty prefix removes
// every mapping. The widgets stay connected, but Changed() then finds no key for them and returns.
void SynchronizableContainer::RemoveMapping(const QString& rPrefix)
{
    QMutexLocker locker(&mMutex);
    for (auto it = mMapping.begin(); it != mMapping.end();)
    {
        if (it.key().startsWith(rPrefix))
        {
            it = mMapping.erase(it);
        }
        else
        {
            ++it;
        }
    }
    mMatchingKeysCache.clear();
}

// Refreshes the widgets of the mapping keys that match rKey. allKeys false stops after the first
// match, notify adds the hook and the signal, and exact is handed on to the path comparison.
void SynchronizableContainer::UpdateWidget(const QString& rKey, bool allKeys, bool notify, bool exact)
{
    // The lock is held while the hook and the receivers of Changed run. On this thread they may
    // call back in; other threads wait until the update is done.
    QMutexLocker locker(&mMutex);
    const AbstractContainerStandaloneAtom keyAtom = mModel.GetAtom(rKey);
    // Copies throughout: hooks and receivers of Changed may bind or unbind meanwhile.
    const QStringList mappingKeys = GetMatchingMappingKeys(rKey, exact);
    for (const QString& mappingKey : mappingKeys)
    {
        const AbstractContainerStandaloneAtom atom = mModel.GetAtom(mappingKey);
        const QList<WidgetList> lists = mMapping.values(mappingKey);
        for (const WidgetList& widgets : lists)
        {
            // The length of the list decides its meaning: one entry is a widget with a value of
            // its own, several are a radio group.
            if (widgets.size() == 1)
            {
                QPointer<QWidget> widget = widgets.first();
                // Skipping a hidden widget saves the work; its Show event later runs this method
                // again. The notification below is sent all the same.
                if (!widget || !widget->isVisible())
                {
                    continue;
                }
                widget->blockSignals(true);
                RefreshWidget(widget, mappingKey, atom);
                // The QPointer is null if the widget was destroyed during the refresh, so it is
                // tested again before use.
                if (widget)
                {
                    widget->blockSignals(false);
                }
            }
            else if (widgets.size() > 1)
            {
                // The first button stands for the whole group: while it is hidden or gone, none of
                // the others is refreshed.
                QRadioButton* first = qobject_cast<QRadioButton*>(widgets.first());
                if (first && first->isVisible())
                {
                    RefreshRadioGroup(widgets, atom);
                }
            }
        }
        if (notify && atom.IsValid())
        {
            OnAtomChanged(mappingKey, atom.GetState(CurrentState));
            emit Changed(mappingKey);
        }
        if (!allKeys)
        {
            break;
        }
    }
    // The changed key is reported on its own as well, so receivers hear of it even when no mapping
    // key matches.
    if (notify && keyAtom.IsValid())
    {
        OnAtomChanged(rKey, keyAtom.GetState(CurrentState));
        emit Changed(rKey);
    }
}

// Shows the atom's current value in a single widget. The caller must have blocked its signals,
// since the setters used here would otherwise arrive in Changed() as edits. Unsupported kinds are
// left alone.
void SynchronizableContainer::RefreshWidget(QWidget* pWidget, const QString& rKey,
                                            const AbstractContainerStandaloneAtom& rAtom)
{
    if (QLineEdit* lineEdit = qobject_cast<QLineEdit*>(pWidget))
    {
        const QRegularExpression expression = Expression(rAtom);
        // an empty pattern keeps whatever validator the edit has
        if (!expression.pattern().isEmpty())
        {
            QRegularExpressionValidator* validator = ValidatorFor(lineEdit);
            validator->setRegularExpression(expression);
            lineEdit->setValidator(validator);
        }
        // setText puts the cursor at the end. With the cursor after the second letter of "abcd", a
        // refresh caused by that very keystroke would move it to 4; restoring 2 lets the user type
        // on in place.
        const int cursor = lineEdit->cursorPosition();
        lineEdit->setText(CurrentValue(rAtom).toString());
        lineEdit->setCursorPosition(cursor);
    }
    else if (QLabel* label = qobject_cast<QLabel*>(pWidget))
    {
        label->setText(CurrentValue(rAtom).toString());
    }
    else if (QComboBox* comboBox = qobject_cast<QComboBox*>(pWidget))
    {
        UpdateComboBox(comboBox, rKey);
    }
    else if (QSpinBox* spinBox = qobject_cast<QSpinBox*>(pWidget))
    {
        UpdateSpinBox(spinBox, rKey);
    }
    else if (QCheckBox* checkBox = qobject_cast<QCheckBox*>(pWidget))
    {
        checkBox->setChecked(CurrentValue(rAtom).toBool());
    }
    else if (QSlider* slider = qobject_cast<QSlider*>(pWidget))
    {
        UpdateSlider(slider, rKey);
    }
    else if (CustomWidgets::FileDirChooser* chooser = qobject_cast<CustomWidgets::FileDirChooser*>(pWidget))
    {
        chooser->SetChoice(CurrentValue(rAtom).toString());
    }
}

// Pairs button i with allowed value i and checks it if the atom's state contains that value. With
// a, b, c allowed and b current, the second button is checked. Buttons beyond the allowed values
// keep their state.
void SynchronizableContainer::RefreshRadioGroup(const WidgetList& rWidgets,
                                                const AbstractContainerStandaloneAtom& rAtom)
{
    // All buttons are blocked before the first is changed, because checking one can uncheck
    // another in an exclusive group.
    for (const QPointer<QWidget>& widget : rWidgets)
    {
        if (widget)
        {
            widget->blockSignals(true);
        }
    }
    const QList<QVariant> allowed = AllowedValues(rAtom);
    const QList<QVariant> current = rAtom.GetState(CurrentState);
    for (int i = 0; i < allowed.size() && i < rWidgets.size(); ++i)
    {
        QRadioButton* button = qobject_cast<QRadioButton*>(rWidgets.at(i));
        if (!button)
        {
            continue;
        }
        bool checked = false;
        for (const QVariant& value : current)
        {
            if (VyxCore::VariantEqual(allowed.at(i), value))
            {
                checked = true;
                break;
            }
        }
        button->setChecked(checked);
    }
    for (const QPointer<QWidget>& widget : rWidgets)
    {
        if (widget)
        {
            widget->blockSignals(false);
        }
    }
}

// Returns the one validator kept for this widget and creates it on first use, so that repeated
// refreshes change its expression instead of piling up new objects. The container is its parent
// and frees those still left at its own end.
QRegularExpressionValidator* SynchronizableContainer::ValidatorFor(QWidget* pWidget)
{
    QRegularExpressionValidator* validator = mValidators.value(pWidget);
    if (!validator)
    {
        validator = new QRegularExpressionValidator(this);
        mValidators.insert(pWidget, validator);
        // the validator goes with its widget, so a widget's address never hands it on
        connect(pWidget, &QObject::destroyed, this,
                [this, pWidget]()
                {
                    QMutexLocker locker(&mMutex);
                    // take() removes the entry before the validator is deleted, so the map holds
                    // no dangling pointer.
                    delete mValidators.take(pWidget);
                });
    }
    return validator;
}

// Rebuilds the box from the atom: items, editability, validator, text and enabled state.
// RefreshWidget calls it with signals blocked; clearing and refilling would otherwise look like a
// series of edits.
void SynchronizableContainer::UpdateComboBox(QComboBox* pComboBox, const QString& rKey)
{
    QMutexLocker locker(&mMutex);
    if (!pComboBox)
    {
        return;
    }
    const AbstractContainerStandaloneAtom atom = mModel.GetAtom(rKey);
    const QString current = CurrentValue(atom).toString();
    // A refresh after each keystroke must leave the typing where it was, as in a line edit.
    const int cursor = pComboBox->lineEdit() ? pComboBox->lineEdit()->cursorPosition() : -1;
    pComboBox->clear();
    pComboBox->clearEditText();
    // The length limit doubles as the switch for free text: 0 or more makes the box editable, -1
    // leaves a pick list.
    pComboBox->setEditable(MaxLength(atom) >= 0);
    const QList<QVariant> allowed = AllowedValues(atom);
    bool madeCurrent = false;
    for (int i = 0; i < allowed.size(); ++i)
    {
        // The item shows the translated text and carries the untranslated value as data, from
        // which ComboBoxValue finds the way back.
        pComboBox->addItem(LocalizeAtomValue(rKey, allowed.at(i)), allowed.at(i));
        // Compared as text, so a number 5 matches a current "5". If two allowed values read the
        // same, the later one ends up current.
        if (allowed.at(i).toString() == current)
        {
            pComboBox->setCurrentIndex(i);
            madeCurrent = true;
        }
    }
    if (!madeCurrent)
    {
        // Qt makes the first item of an emptied box current by itself
        pComboBox->setCurrentIndex(-1);
    }
    QRegularExpressionValidator* validator = ValidatorFor(pComboBox);
    // Set even without a pattern, unlike for a line edit: an empty expression accepts any text, so
    // one from an earlier refresh does not stay in force.
    validator->setRegularExpression(Expression(atom));
    pComboBox->setValidator(validator);
    // Without a list the edit text is the only place that shows the value.
    if (pComboBox->isEditable() && (allowed.isEmpty() || !EqualsAnAllowedValue(allowed, current)))
    {
        pComboBox->setEditText(current);
        // -1 means the box had no line edit before this refresh, so there is no cursor position to
        // restore.
        if (cursor >= 0)
        {
            pComboBox->lineEdit()->setCursorPosition(cursor);
        }
    }
    // With neither free text nor choices there is nothing the user could do, so the box is
    // disabled.
    pComboBox->setEnabled(pComboBox->isEditable() || !allowed.isEmpty());
}

// Fetches the atom by key itself; when the key is no atom, the box keeps its range and value.
void SynchronizableContainer::UpdateSpinBox(QSpinBox* pSpinBox, const QString& rKey)
{
    QMutexLocker locker(&mMutex);
    if (pSpinBox && mModel.IsAtom(rKey))
    {
        SetRangeThenValue(pSpinBox, mModel.GetAtom(rKey));
    }
}

void SynchronizableContainer::UpdateSlider(QSlider* pSlider, const QString& rKey)
{
    QMutexLocker locker(&mMutex);
    if (pSlider && mModel.IsAtom(rKey))
    {
        SetRangeThenValue(pSlider, mModel.GetAtom(rKey));
    }
}

// Searches all mappings and returns the first key that holds the widget. A widget bound under both
// "a" and "b" yields "a", so its edits are written to "a" only. An unbound widget yields an empty
// string.
QString SynchronizableContainer::GetKeyByWidget(QWidget* pWidget)
{
    QMutexLocker locker(&mMutex);
    if (!pWidget)
    {
        return QString();
    }
    // keys ascending, the entries of one key newest first
    for (auto it = mMapping.cbegin(); it != mMapping.cend(); ++it)
    {
        for (const QPointer<QWidget>& widget : it.value())
        {
            if (widget == pWidget)
            {
                return it.key();
            }
        }
    }
    return QString();
}

// Treats each mapping key as a pattern and rKey as the path tested against it. The result is in
// ascending key order, which matters because callers may use the first match alone.
QStringList SynchronizableContainer::GetMatchingMappingKeys(const QString& rKey, bool exact)
{
    QMutexLocker locker(&mMutex);
    if (rKey.isEmpty())
    {
        return QStringList();
    }
    // exact belongs to the memo key, since the same path can match different mappings with and
    // without it.
    const QPair<QString, bool> memoKey(rKey, exact);
    const auto memo = mMatchingKeysCache.constFind(memoKey);
    if (memo != mMatchingKeysCache.cend())
    {
        return memo.value();
    }
    const VyxCore::AbstractContainerXPath path(rKey);
    QStringList keys;
    // A key bound several times appears once here; callers fetch all its lists with values().
    for (const QString& mappingKey : mMapping.uniqueKeys())
    {
        if (VyxCore::AbstractContainerXPath(mappingKey).Matches(path, exact))
        {
            keys.append(mappingKey);
        }
    }
    // Empty results are remembered too. Whoever changes the keys of mMapping must clear this
    // cache, as SetMapping and RemoveMapping do.
    mMatchingKeysCache.insert(memoKey, keys);
    return keys;
}

// Looks the value's text up in the translation context "QObject" and returns the text itself when
// there is no translation. The key plays no part.
QString SynchronizableContainer::LocalizeAtomValue(const QString& rKey, const QVariant& rValue)
{
    return QCoreApplication::translate("QObject", rValue.toString().toUtf8().constData());
}

// Does nothing here; UpdateWidget calls it just before it emits Changed for the same key.
void SynchronizableContainer::OnAtomChanged(const QString& rKey, const QList<QVariant>& rValues) {}

// Catches up on what a widget missed while hidden. Qt marks a widget visible before it sends Show,
// so UpdateWidget does not skip it. The refresh runs without notification, as the atom has not
// changed.
bool SynchronizableContainer::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Show && pWatched->isWidgetType())
    {
        const QString key = GetKeyByWidget(static_cast<QWidget*>(pWatched));
        // an unbound widget has nothing to refresh (and the model would report the empty path)
        if (!key.isEmpty())
        {
            UpdateWidget(key, false, false, true);
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

// Takes an edit from a widget to the model. It relies on sender(), so it works only as a connected
// slot; called directly, it finds no widget and returns.
void SynchronizableContainer::Changed()
{
    QMutexLocker locker(&mMutex);
    QPointer<QWidget> sender = qobject_cast<QWidget*>(QObject::sender());
    if (!sender)
    {
        return;
    }
    const QString key = GetKeyByWidget(sender);
    if (key.isEmpty())
    {
        return;
    }
    const AbstractContainerStandaloneAtom atom = mModel.GetAtom(key);
    if (!atom.IsValid())
    {
        return;
    }
    const QStringList matchingKeys = GetMatchingMappingKeys(key, true);
    const QString firstKey = matchingKeys.isEmpty() ? QString() : matchingKeys.first();
    // The lists of the first matching key decide, the sender's own key is written: with a "*"
    // key sorting first, an edit under a more precise key writes nothing.
    const QList<WidgetList> lists = mMapping.values(firstKey);
    for (const WidgetList& widgets : lists)
    {
        // Other widgets bound to the same key are not read: they still show the old value and
        // would overwrite the edit.
        if (widgets.size() == 1 && widgets.first() == sender)
        {
            QVariant value;
            // An earlier write in this loop may have destroyed the widget, which the QPointer then
            // shows as null.
            if (sender && WidgetValue(sender, atom, value))
            {
                mModel.SetState(key, CurrentState, value, -1);
            }
        }
        else if (widgets.size() > 1 && qobject_cast<QRadioButton*>(widgets.first()))
        {
            WriteRadioGroup(widgets, key, atom);
        }
    }
}

// Reads the widget's value into rValue and returns true; for kinds without a value it returns
// false with rValue untouched, and the caller writes nothing.
bool SynchronizableContainer::WidgetValue(QWidget* pWidget, const AbstractContainerStandaloneAtom& rAtom,
                                          QVariant& rValue)
{
    if (QLineEdit* lineEdit = qobject_cast<QLineEdit*>(pWidget))
    {
        rValue = lineEdit->text();
    }
    else if (QLabel* label = qobject_cast<QLabel*>(pWidget))
    {
        rValue = label->text();
    }
    else if (QComboBox* comboBox = qobject_cast<QComboBox*>(pWidget))
    {
        rValue = ComboBoxValue(comboBox, rAtom);
    }
    else if (QSpinBox* spinBox = qobject_cast<QSpinBox*>(pWidget))
    {
        rValue = spinBox->value();
    }
    else if (QCheckBox* checkBox = qobject_cast<QCheckBox*>(pWidget))
    {
        // A partially checked box counts as false.
        rValue = checkBox->checkState() == Qt::Checked;
    }
    else if (QSlider* slider = qobject_cast<QSlider*>(pWidget))
    {
        rValue = slider->value();
    }
    else if (CustomWidgets::FileDirChooser* chooser = qobject_cast<CustomWidgets::FileDirChooser*>(pWidget))
    {
        QLineEdit* lineEdit = chooser->GetLineEdit();
        rValue = lineEdit ? lineEdit->text() : QString();
    }
    else
    {
        // a radio button alone and other kinds have no value of their own
        return false;
    }
    return true;
}

// Translates what the box shows back into the value to store. If an item's text equals the shown
// text, its data is taken, so a translated choice is stored untranslated; anything else is the
// user's own text.
QString SynchronizableContainer::ComboBoxValue(QComboBox* pComboBox,
                                               const AbstractContainerStandaloneAtom& rAtom)
{
    QString text = pComboBox->currentText();
    for (int i = 0; i < pComboBox->count(); ++i)
    {
        if (pComboBox->itemText(i) == text)
        {
            text = pComboBox->itemData(i, Qt::UserRole).toString();
            break;
        }
    }
    const QList<QVariant> allowed = AllowedValues(rAtom);
    const int maxLength = MaxLength(rAtom);
    // Only text outside the list is cut: with a limit of 3, "abcde" becomes "abc", while an
    // allowed value passes at full length.
    if (pComboBox->isEditable() && !allowed.isEmpty() && !EqualsAnAllowedValue(allowed, text) &&
        maxLength >= 0 && text.size() > maxLength)
    {
        text.truncate(maxLength);
    }
    return text;
}

// Writes the group as a whole, whichever button was clicked: the values of all checked buttons in
// button order. With a, b, c allowed and the first and third checked, the state becomes a, c.
void SynchronizableContainer::WriteRadioGroup(const WidgetList& rWidgets, const QString& rKey,
                                              const AbstractContainerStandaloneAtom& rAtom)
{
    const QList<QVariant> allowed = AllowedValues(rAtom);
    QList<QVariant> values;
    for (int i = 0; i < rWidgets.size(); ++i)
    {
        QRadioButton* button = qobject_cast<QRadioButton*>(rWidgets.at(i));
        if (button && button->isChecked())
        {
            // a button beyond the allowed values stands for no value
            values.append(i < allowed.size() ? allowed.at(i) : QVariant());
        }
    }
    mModel.SetState(rKey, CurrentState, values);
}

} // namespace VyxGui
