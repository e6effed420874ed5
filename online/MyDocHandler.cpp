#include "MyDocHandler.h"

namespace fendrel {

namespace {
std::atomic<int> liveHandlers {0};
}

MyDocHandler::MyDocHandler() { ++liveHandlers; }
MyDocHandler::~MyDocHandler() { --liveHandlers; }

int MyDocHandler::LiveCount() { return liveHandlers; }

HostPtr<IDocHostUIHandler> MyDocHandler::Create()
{
    // The count starts at one: the holder adopts that reference.
    return HostPtr<IDocHostUIHandler>::Adopt(new MyDocHandler);
}

HRESULT MyDocHandler::QueryInterface(const GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDocHostUIHandler) {
        *ppvObject = static_cast<IDocHostUIHandler*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG MyDocHandler::AddRef() { return static_cast<ULONG>(++refCount_); }

ULONG MyDocHandler::Release()
{
    const std::int32_t count = --refCount_;
    if (count == 0)
        delete this; // the last reference owns the object
    return static_cast<ULONG>(count);
}

HRESULT MyDocHandler::ShowContextMenu(std::uint32_t, const POINT*, IUnknown*, IUnknown*)
{
    return S_OK; // "shown by the host": the pane shows none
}

HRESULT MyDocHandler::GetHostInfo(DOCHOSTUIINFO* pInfo)
{
    if (pInfo == nullptr)
        return E_POINTER;
    pInfo->cbSize = 20;
    pInfo->dwFlags = DOCHOSTUIFLAG_FLAT_SCROLLBAR | DOCHOSTUIFLAG_NO3DBORDER;
    return S_OK;
}

HRESULT MyDocHandler::ShowUI(std::uint32_t, IUnknown*, IUnknown*, IUnknown*, IUnknown*)
{
    return S_OK; // the host "shows its own": the view adds no menus or toolbars
}

HRESULT MyDocHandler::HideUI() { return S_OK; }
HRESULT MyDocHandler::UpdateUI() { return S_OK; }
HRESULT MyDocHandler::EnableModeless(bool) { return S_FALSE; }
HRESULT MyDocHandler::OnDocWindowActivate(bool) { return S_FALSE; }
HRESULT MyDocHandler::OnFrameWindowActivate(bool) { return S_FALSE; }
HRESULT MyDocHandler::ResizeBorder(const RECT*, IUnknown*, bool) { return S_FALSE; }

HRESULT MyDocHandler::TranslateAccelerator(const void*, const GUID*, std::uint32_t)
{
    return S_FALSE; // keys go to the page
}

HRESULT MyDocHandler::GetOptionKeyPath(char16_t**, std::uint32_t) { return S_FALSE; }
HRESULT MyDocHandler::GetDropTarget(IUnknown*, IUnknown**) { return S_FALSE; }
HRESULT MyDocHandler::GetExternal(IUnknown**) { return S_FALSE; }
HRESULT MyDocHandler::TranslateUrl(std::uint32_t, const char16_t*, char16_t**) { return E_NOTIMPL; }
HRESULT MyDocHandler::FilterDataObject(IUnknown*, IUnknown**) { return E_NOTIMPL; }

} // namespace fendrel
