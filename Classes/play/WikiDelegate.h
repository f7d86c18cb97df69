// Told by a text window of the encyclopaedia panel that it was touched; `tag` is the window's tag.
#pragma once

class WikiDelegate {
  public:
    virtual ~WikiDelegate() = default;
    virtual void touchedWikiCall(int tag) = 0;
};
