// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// uiautomationcore.dll as a screen reader makes it look to a program, for the suites under Wine: clients are
// listening, and every event the program raises is written to the log that VORLENTA_UIA_LOG names, with the
// element's control type and name. A request for the root element of a window (WM_GETOBJECT with
// UiaRootObjectId, as a client attaching sends) writes the window's tree there, walked in the program's own
// process and thread: walked from another process under Wine, the program's GUI thread deadlocks. Every other
// export goes on to Wine's own DLL, beside this one under another name (exports.cmake).
#include <initguid.h>

#include <uiautomationclient.h>
#include <uiautomationcore.h>
#include <windows.h>

#include <string>

namespace {

constexpr LPARAM UiaRootObjectId = -25;
constexpr int MostElements = 500; // a tree that loops back on itself still ends

struct Named {
    long id;
    const char* name;
};

// The ids the program's toolkit uses, by their names in UI Automation's documentation.
constexpr Named ControlTypes[] = {
    {UIA_ButtonControlTypeId, "Button"},       {UIA_EditControlTypeId, "Edit"},
    {UIA_MenuBarControlTypeId, "MenuBar"},     {UIA_MenuItemControlTypeId, "MenuItem"},
    {UIA_StatusBarControlTypeId, "StatusBar"}, {UIA_TextControlTypeId, "Text"},
    {UIA_CustomControlTypeId, "Custom"},       {UIA_GroupControlTypeId, "Group"},
    {UIA_WindowControlTypeId, "Window"},       {UIA_PaneControlTypeId, "Pane"},
    {UIA_ImageControlTypeId, "Image"},         {UIA_MenuControlTypeId, "Menu"},
};
constexpr Named Events[] = {
    {UIA_AutomationFocusChangedEventId, "AutomationFocusChanged"},
    {UIA_Text_TextChangedEventId, "Text_TextChanged"},
    {UIA_Text_TextSelectionChangedEventId, "Text_TextSelectionChanged"},
    {UIA_Window_WindowOpenedEventId, "Window_WindowOpened"},
    {UIA_Window_WindowClosedEventId, "Window_WindowClosed"},
    {UIA_MenuOpenedEventId, "MenuOpened"},
    {UIA_MenuClosedEventId, "MenuClosed"},
    {UIA_LiveRegionChangedEventId, "LiveRegionChanged"},
    {UIA_SystemAlertEventId, "SystemAlert"},
};
constexpr Named Properties[] = {
    {UIA_NamePropertyId, "Name"},
    {UIA_ValueValuePropertyId, "Value"},
    {UIA_ToggleToggleStatePropertyId, "ToggleState"},
    {UIA_SelectionItemIsSelectedPropertyId, "IsSelected"},
};
// NotificationProcessing, in its order.
constexpr const char* Processings[]
    = {"ImportantAll", "ImportantMostRecent", "All", "MostRecent", "CurrentThenMostRecent"};

template <std::size_t N> std::string NameOf(const Named (&names)[N], long id)
{
    for (const Named& named : names) {
        if (named.id == id)
            return named.name;
    }
    return std::to_string(id);
}

// UTF-8, with what would break a line or a field written as escapes.
std::string Field(const wchar_t* text, int length)
{
    std::wstring escaped;
    for (int i = 0; i < length; ++i) {
        switch (text[i]) {
        case L'\\':
            escaped += L"\\\\";
            break;
        case L'\t':
            escaped += L"\\t";
            break;
        case L'\n':
            escaped += L"\\n";
            break;
        case L'\r':
            escaped += L"\\r";
            break;
        default:
            escaped += text[i];
        }
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

std::string Field(BSTR text)
{
    return text ? Field(text, static_cast<int>(SysStringLen(text))) : std::string();
}

// Appended line by line, the file opened each time: the suite reads it whenever it likes.
void Log(const std::string& line)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"VORLENTA_UIA_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + '\n';
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ValueText(const VARIANT& value)
{
    switch (value.vt) {
    case VT_BSTR:
        return Field(value.bstrVal);
    case VT_I4:
        return std::to_string(value.lVal);
    case VT_BOOL:
        return value.boolVal ? "true" : "false";
    default:
        return {};
    }
}

VARIANT Property(IRawElementProviderSimple* element, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    if (FAILED(element->GetPropertyValue(id, &value)))
        VariantInit(&value);
    return value;
}

bool Flag(IRawElementProviderSimple* element, PROPERTYID id)
{
    VARIANT value = Property(element, id);
    const bool set = value.vt == VT_BOOL && value.boolVal;
    VariantClear(&value);
    return set;
}

// Control type, then name: what a screen reader says of an element first.
std::string Described(IRawElementProviderSimple* element)
{
    if (!element)
        return "-\t";
    VARIANT type = Property(element, UIA_ControlTypePropertyId);
    VARIANT name = Property(element, UIA_NamePropertyId);
    std::string described = (type.vt == VT_I4 ? NameOf(ControlTypes, type.lVal) : "-") + '\t' + ValueText(name);
    VariantClear(&type);
    VariantClear(&name);
    return described;
}

// An element a line: depth, control type, name, then what a reader takes from it besides.
void Walk(IRawElementProviderSimple* element, int depth, int& left)
{
    if (--left < 0)
        return;
    std::string flags;
    if (Flag(element, UIA_IsDialogPropertyId))
        flags += " dialog";
    if (Flag(element, UIA_HasKeyboardFocusPropertyId))
        flags += " focused";
    Log("element\t" + std::to_string(depth) + '\t' + Described(element) + '\t' + flags);
    IRawElementProviderFragment* fragment = nullptr;
    if (FAILED(element->QueryInterface(IID_IRawElementProviderFragment, reinterpret_cast<void**>(&fragment))))
        return;
    IRawElementProviderFragment* child = nullptr;
    fragment->Navigate(NavigateDirection_FirstChild, &child);
    fragment->Release();
    while (child && left > 0) {
        IRawElementProviderSimple* simple = nullptr;
        if (SUCCEEDED(child->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&simple)))) {
            Walk(simple, depth + 1, left);
            simple->Release();
        }
        IRawElementProviderFragment* next = nullptr;
        child->Navigate(NavigateDirection_NextSibling, &next);
        child->Release();
        child = next;
    }
}

// Wine's own DLL, for the one call that is both answered here and passed on. A function pointer of no type, as
// GetProcAddress gives it, turned into one of its own type without a warning.
void (*WineExport(const char* name))()
{
    static HMODULE wine = LoadLibraryW(WINE_OWN_DLL);
    return wine ? reinterpret_cast<void (*)()>(GetProcAddress(wine, name)) : nullptr;
}

} // namespace

extern "C" {

BOOL WINAPI UiaClientsAreListening()
{
    return TRUE;
}

HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* element, EVENTID id)
{
    Log("event\t" + NameOf(Events, id) + '\t' + Described(element));
    return S_OK;
}

HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* element, PROPERTYID id, VARIANT,
                                                      VARIANT value)
{
    Log("property\t" + NameOf(Properties, id) + '\t' + Described(element) + '\t' + ValueText(value));
    return S_OK;
}

HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple* element, int kind, int processing, BSTR text,
                                         BSTR activityId)
{
    const bool known = processing >= 0 && processing < static_cast<int>(std::size(Processings));
    Log("notification\t" + Described(element) + '\t' + std::to_string(kind) + '\t'
        + (known ? Processings[processing] : std::to_string(processing)) + '\t' + Field(text) + '\t'
        + Field(activityId));
    return S_OK;
}

LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                           IRawElementProviderSimple* element)
{
    if (lParam == UiaRootObjectId && element) {
        char handle[32];
        wsprintfA(handle, "%p", static_cast<void*>(window));
        Log(std::string("tree\t") + handle);
        int left = MostElements;
        Walk(element, 0, left);
        Log("end");
        return 0;
    }
    using Return = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    auto wine = reinterpret_cast<Return>(WineExport("UiaReturnRawElementProvider"));
    return wine ? wine(window, wParam, lParam, element) : 0;
}

} // extern "C"
