#include "app/find/DocumentFind.h"
#include "app/find/FindBar.h"
#include "app/window/Form1.h"

void TForm1::find1Click(QObject* /*Sender*/)
{
    const bool shown = FindBar1->isVisible();
    FindBar1->Open();
    // A bar opened again finds its text anew from where the reader now is.
    if (!shown && !FindBar1->Text().isEmpty())
        FFind->Search();
}

void TForm1::findNext1Click(QObject* /*Sender*/)
{
    if (!FindBar1->isVisible())
        return find1Click(find1);
    FFind->Next();
}

void TForm1::findPrevious1Click(QObject* /*Sender*/)
{
    if (!FindBar1->isVisible())
        return find1Click(find1);
    FFind->Previous();
}

void TForm1::CloseFindBar()
{
    FFind->Stop();
    // The focus goes back to the document first: a bar hidden with the focus would hand it on
    // to the next prose box, which would become an editor and keep the document's keys.
    ScrollBox1->setFocus(Qt::OtherFocusReason);
    FindBar1->hide();
}
