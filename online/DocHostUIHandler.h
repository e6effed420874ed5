#pragma once

#include <cstdint>

namespace fendrel {

// The small object model through which a web pane asks its host how to present a
// document. Shaped after the browser control's host interfaces so that the host's
// answers (result codes, flags, interface ids) keep their well-known values.

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    friend bool operator==(const GUID&, const GUID&) = default;
};

// {00000000-0000-0000-C000-000000000046}
inline constexpr GUID IID_IUnknown {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}
inline constexpr GUID IID_IDocHostUIHandler {
    0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

inline constexpr std::uint32_t DOCHOSTUIFLAG_NO3DBORDER = 0x4;
inline constexpr std::uint32_t DOCHOSTUIFLAG_FLAT_SCROLLBAR = 0x80;

// The host's answer to GetHostInfo. cbSize keeps the value of the 32-bit layout (20)
// because that is what the handler reports, whatever this machine's pointer size.
struct DOCHOSTUIINFO {
    ULONG cbSize;
    std::uint32_t dwFlags;
    std::uint32_t dwDoubleClick;
    const char16_t* pchHostCss;
    const char16_t* pchHostNS;
};

struct POINT {
    std::int32_t x;
    std::int32_t y;
};

struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

class IUnknown {
public:
    virtual HRESULT QueryInterface(const GUID& riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Lifetime is the reference count's business, never a caller's delete.
    virtual ~IUnknown() = default;
};

// The fifteen host operations in their slot order. Objects the web view passes in are
// opaque to the host, so they travel as IUnknown pointers or untyped messages.
class IDocHostUIHandler : public IUnknown {
public:
    virtual HRESULT ShowContextMenu(std::uint32_t dwID, const POINT* ppt, IUnknown* pcmdtReserved,
                                    IUnknown* pdispReserved) = 0;
    virtual HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) = 0;
    virtual HRESULT ShowUI(std::uint32_t dwID, IUnknown* pActiveObject, IUnknown* pCommandTarget,
                           IUnknown* pFrame, IUnknown* pDoc) = 0;
    virtual HRESULT HideUI() = 0;
    virtual HRESULT UpdateUI() = 0;
    virtual HRESULT EnableModeless(bool fEnable) = 0;
    virtual HRESULT OnDocWindowActivate(bool fActivate) = 0;
    virtual HRESULT OnFrameWindowActivate(bool fActivate) = 0;
    virtual HRESULT ResizeBorder(const RECT* prcBorder, IUnknown* pUIWindow, bool fRameWindow) = 0;
    virtual HRESULT TranslateAccelerator(const void* lpMsg, const GUID* pguidCmdGroup,
                                         std::uint32_t nCmdID) = 0;
    virtual HRESULT GetOptionKeyPath(char16_t** pchKey, std::uint32_t dw) = 0;
    virtual HRESULT GetDropTarget(IUnknown* pDropTarget, IUnknown** ppDropTarget) = 0;
    virtual HRESULT GetExternal(IUnknown** ppDispatch) = 0;
    virtual HRESULT TranslateUrl(std::uint32_t dwTranslate, const char16_t* pchURLIn,
                                 char16_t** ppchURLOut) = 0;
    virtual HRESULT FilterDataObject(IUnknown* pDO, IUnknown** ppDORet) = 0;
};

} // namespace fendrel
