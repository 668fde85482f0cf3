/*
 * Assembles a trace page from the text blocks of TracePageContent, the dispersion blocks and the
 * graph pictures. The overrides that need fresh window captions take them first, then pass control
 * to the base class or to CDPageBlocks. The captions sit in the caller's WindowPageTexts, so both
 * read the same set.
 */
#include "print/printed_page.h"

#include "mainwindow/core/settings.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/window_picture.h"
#include "view/wave_roles.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"

namespace print {

PrintedTracePage::PrintedTracePage(PrintEngine& engine, PictureContext& ctx, ClipCanvas& canvas, CDGraphSource cd,
                                   WindowPageTexts& texts)
    : TracePageContent(engine, ctx.Ws, ctx.Settings.IniData, texts, &ctx.Copy.Geometry().Events()),
      Graph{engine, ctx, canvas, cd},
      ctx_(ctx),
      canvas_(canvas),
      source_(cd),
      pageTexts_(texts) {}

CDPageBlocks* PrintedTracePage::CD() {
    // Without a source the dispersion blocks print nothing, since the callers test for null.
    if (!source_) return nullptr;
    if (!cd_) cd_ = std::make_unique<CDPageBlocks>(engine_, ctx_.Ws, pageTexts_, source_->GraphState());
    // Refreshed at each call, because the blocks object is kept from one page to the next.
    cd_->MidDot = ctx_.Picture.MidDotChar();
    return cd_.get();
}

void PrintedTracePage::TakeCaptions(bool newPage) {
    // The head blocks replace captions that are already held; a later block takes them only if
    // none are.
    if (newPage || !pageTexts_.Taken()) pageTexts_.Take(ctx_.Picture);
}

void PrintedTracePage::PrintHeadBlocks() {
    TakeCaptions(true);
    TracePageContent::PrintHeadBlocks();
}

void PrintedTracePage::PrintResultBlock() {
    TakeCaptions(false);
    TracePageContent::PrintResultBlock();
}

void PrintedTracePage::PrintCDCondBlock() {
    if (CDPageBlocks* cd = CD()) cd->PrintCDCondBlock();
}

void PrintedTracePage::PrintCDResultBlock() {
    if (CDPageBlocks* cd = CD()) cd->PrintCDResultBlock();
}

void PrintedTracePage::PrintCDGraphTop() {
    TakeCaptions(false);
    if (CDPageBlocks* cd = CD()) cd->PrintCDGraphTop();
}

void PrintedTracePage::PrintCDGraphBottom() {
    if (CDPageBlocks* cd = CD()) cd->PrintCDGraphBottom();
}

// The qualifier is needed to reach the free function, as the bare name would find this member.
void PrintedTracePage::PrintWavePicture() { print::PrintWavePicture(Graph); }

void PrintedTracePage::PrintCDGraphPicture() { print::PrintCDGraphPicture(Graph); }

void PrintedTracePage::LoadTextClip() { canvas_.Load(ctx_.Copy); }

void PrintedTracePage::UnloadTextClip() { canvas_.Unload(ctx_.Copy); }

}  // namespace print
