#include "MyDocHandler.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fendrel;

namespace {

// {3050F3F0-98B5-11CF-BB82-00AA00BDCE0B}: the document's own interface, not the handler's.
constexpr GUID IID_ICustomDoc {0x3050F3F0, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
// IUnknown with one bit of its last byte changed.
constexpr GUID IID_NearlyUnknown {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x47}};

ULONG CountOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

TEST(MyDocHandler, QueryInterfaceHandsOutOnlyItsTwoInterfaces)
{
    struct Case {
        const char* name;
        GUID iid;
        HRESULT result;
    };
    const Case cases[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IDocHostUIHandler", IID_IDocHostUIHandler, S_OK},
        {"ICustomDoc", IID_ICustomDoc, E_NOINTERFACE},
        {"nearly IUnknown", IID_NearlyUnknown, E_NOINTERFACE},
    };
    HostPtr<IDocHostUIHandler> handler = MyDocHandler::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* out = reinterpret_cast<void*>(0x1); // must be overwritten either way
        EXPECT_EQ(handler->QueryInterface(c.iid, &out), c.result);
        if (c.result == S_OK) {
            EXPECT_EQ(out, static_cast<void*>(handler.get()));
            EXPECT_EQ(CountOf(handler.get()), 2u) << "a handed-out interface carries a reference";
            handler->Release();
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(CountOf(handler.get()), 1u) << "nothing handed out, no reference added";
        }
    }
    EXPECT_EQ(handler->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(MyDocHandler, CountsReferencesAndDestroysAtZero)
{
    const int before = MyDocHandler::LiveCount();
    IDocHostUIHandler* raw = nullptr;
    {
        HostPtr<IDocHostUIHandler> handler = MyDocHandler::Create();
        raw = handler.get();
        EXPECT_EQ(MyDocHandler::LiveCount(), before + 1);
        EXPECT_EQ(raw->AddRef(), 2u);
        EXPECT_EQ(raw->AddRef(), 3u);
        EXPECT_EQ(raw->Release(), 2u);
        EXPECT_EQ(raw->Release(), 1u) << "a balanced pair leaves the count where it was";
        HostPtr<IDocHostUIHandler> document = HostPtr<IDocHostUIHandler>::Share(raw);
        EXPECT_EQ(CountOf(raw), 2u);
        document.reset();
        EXPECT_EQ(MyDocHandler::LiveCount(), before + 1) << "the window still holds it";
    }
    EXPECT_EQ(MyDocHandler::LiveCount(), before) << "the final Release destroys it";
}

TEST(MyDocHandler, GetHostInfoWritesOnlySizeAndFlags)
{
    const char16_t css[] = u"body{}";
    const char16_t ns[] = u"ns";
    DOCHOSTUIINFO info {999, 0x1 | 0x200, 7, css, ns};
    HostPtr<IDocHostUIHandler> handler = MyDocHandler::Create();
    ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwFlags, 0x84u) << "flat scroll bars and no 3-D border, caller's flags replaced";
    EXPECT_EQ(info.dwDoubleClick, 7u);
    EXPECT_EQ(info.pchHostCss, css);
    EXPECT_EQ(info.pchHostNS, ns);
    EXPECT_EQ(handler->GetHostInfo(nullptr), E_POINTER);
}

TEST(MyDocHandler, HostOperationsGiveTheirFixedAnswersAndHandOutNothing)
{
    HostPtr<IDocHostUIHandler> handler = MyDocHandler::Create();
    IDocHostUIHandler& h = *handler;
    IUnknown* out = reinterpret_cast<IUnknown*>(0x1);
    char16_t* text = nullptr;
    const POINT pt {3, 4};
    const RECT rect {0, 0, 10, 10};
    struct Case {
        const char* name;
        std::function<HRESULT()> call;
        HRESULT result;
    };
    const Case cases[] = {
        {"ShowContextMenu", [&] { return h.ShowContextMenu(0, &pt, nullptr, nullptr); }, S_OK},
        {"ShowUI", [&] { return h.ShowUI(0, nullptr, nullptr, nullptr, nullptr); }, S_OK},
        {"HideUI", [&] { return h.HideUI(); }, S_OK},
        {"UpdateUI", [&] { return h.UpdateUI(); }, S_OK},
        {"EnableModeless", [&] { return h.EnableModeless(true); }, S_FALSE},
        {"OnDocWindowActivate", [&] { return h.OnDocWindowActivate(true); }, S_FALSE},
        {"OnFrameWindowActivate", [&] { return h.OnFrameWindowActivate(false); }, S_FALSE},
        {"ResizeBorder", [&] { return h.ResizeBorder(&rect, nullptr, true); }, S_FALSE},
        {"TranslateAccelerator", [&] { return h.TranslateAccelerator(nullptr, nullptr, 0); }, S_FALSE},
        {"GetOptionKeyPath", [&] { return h.GetOptionKeyPath(&text, 0); }, S_FALSE},
        {"GetDropTarget", [&] { return h.GetDropTarget(nullptr, &out); }, S_FALSE},
        {"GetExternal", [&] { return h.GetExternal(&out); }, S_FALSE},
        {"TranslateUrl", [&] { return h.TranslateUrl(0, u"http://a/", &text); }, E_NOTIMPL},
        {"FilterDataObject", [&] { return h.FilterDataObject(nullptr, &out); }, E_NOTIMPL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(out, reinterpret_cast<IUnknown*>(0x1));
        EXPECT_EQ(text, nullptr);
    }
    EXPECT_EQ(CountOf(handler.get()), 1u);
}

} // namespace
