#include "print/printed_page.h"

#include "mainwindow/core/settings.h"
#include "mainwindow/core/shell.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"

namespace print {

PrintedTracePage::PrintedTracePage(PrintEngine& engine, PictureContext& ctx, ClipCanvas& canvas, CDGraphSource& cd,
                                   const PageTexts& texts)
    : TracePageContent(engine, ctx.Ws, ctx.Shell.IniData(), texts, &ctx.Shell.EventOrder()),
      Graph{engine, ctx, canvas, cd},
      ctx_(ctx),
      canvas_(canvas),
      source_(cd),
      pageTexts_(texts) {
    Graph.ShowMemoryError = [this] {
        platform::MsgBox(platform::LoadResString(ctx_.Ws.LangOffset + 8005), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QString(), ctx_.Shell.DialogParent());
    };
}

CDPageBlocks* PrintedTracePage::CD() {
    if (!source_.State) return nullptr;
    if (!cd_) cd_ = std::make_unique<CDPageBlocks>(engine_, ctx_.Ws, pageTexts_, *source_.State);
    cd_->MidDot = ctx_.Shell.MidDotChar();
    return cd_.get();
}

void PrintedTracePage::PrintCDCondBlock() {
    if (CDPageBlocks* cd = CD()) cd->PrintCDCondBlock();
}

void PrintedTracePage::PrintCDResultBlock() {
    if (CDPageBlocks* cd = CD()) cd->PrintCDResultBlock();
}

void PrintedTracePage::PrintCDGraphTop() {
    if (CDPageBlocks* cd = CD()) cd->PrintCDGraphTop();
}

void PrintedTracePage::PrintCDGraphBottom() {
    if (CDPageBlocks* cd = CD()) cd->PrintCDGraphBottom();
}

void PrintedTracePage::PrintWavePicture() { print::PrintWavePicture(Graph); }

void PrintedTracePage::PrintCDGraphPicture() { print::PrintCDGraphPicture(Graph); }

void PrintedTracePage::LoadTextClip() { canvas_.Load(ctx_.Shell.TraceWaveView()); }

void PrintedTracePage::UnloadTextClip() { canvas_.Unload(ctx_.Shell.TraceWaveView()); }

}  // namespace print
