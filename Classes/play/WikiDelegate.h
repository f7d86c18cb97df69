// Told by the encyclopaedia panel that it was touched.
#pragma once

class WikiDelegate {
  public:
    virtual ~WikiDelegate() = default;
    virtual void touchedWikiCall() = 0;
};
