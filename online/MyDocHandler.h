#pragma once

#include "DocHostUIHandler.h"
#include "HostPtr.h"

#include <atomic>

namespace fendrel {

// The tabbed panes' host: fixed answers that make a pane look like part of the window
// (no context menu, no browser chrome, flat scroll bars, no sunken border) and leave
// every other hook to the web view.
class MyDocHandler final : public IDocHostUIHandler {
public:
    // A new handler with its count at one; that reference belongs to the returned holder.
    static HostPtr<IDocHostUIHandler> Create();

    HRESULT QueryInterface(const GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT ShowContextMenu(std::uint32_t dwID, const POINT* ppt, IUnknown* pcmdtReserved,
                            IUnknown* pdispReserved) override;
    HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    HRESULT ShowUI(std::uint32_t dwID, IUnknown* pActiveObject, IUnknown* pCommandTarget, IUnknown* pFrame,
                   IUnknown* pDoc) override;
    HRESULT HideUI() override;
    HRESULT UpdateUI() override;
    HRESULT EnableModeless(bool fEnable) override;
    HRESULT OnDocWindowActivate(bool fActivate) override;
    HRESULT OnFrameWindowActivate(bool fActivate) override;
    HRESULT ResizeBorder(const RECT* prcBorder, IUnknown* pUIWindow, bool fRameWindow) override;
    HRESULT TranslateAccelerator(const void* lpMsg, const GUID* pguidCmdGroup, std::uint32_t nCmdID) override;
    HRESULT GetOptionKeyPath(char16_t** pchKey, std::uint32_t dw) override;
    HRESULT GetDropTarget(IUnknown* pDropTarget, IUnknown** ppDropTarget) override;
    HRESULT GetExternal(IUnknown** ppDispatch) override;
    HRESULT TranslateUrl(std::uint32_t dwTranslate, const char16_t* pchURLIn, char16_t** ppchURLOut) override;
    HRESULT FilterDataObject(IUnknown* pDO, IUnknown** ppDORet) override;

    // Live handlers in this process; lets tests see that the last Release destroyed one.
    static int LiveCount();

private:
    MyDocHandler();
    ~MyDocHandler() override;

    std::atomic<std::int32_t> refCount_ {1};
};

} // namespace fendrel
