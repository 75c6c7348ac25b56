/*
 * Decides once, at construction, whether parts are flushed singly in close() or together in
 * finish().
 */
#include "PartFlusher.h"

PartFlusher::PartFlusher(const Folder& folder) : m_folder(folder), m_together(folder.canFlushFileSystem()) {}

bool PartFlusher::close(SysFile& part, quint32 mode)
{
    if (!m_together && !part.flush())
        return false;
    return part.setMode(mode) && part.close();
}

bool PartFlusher::finish()
{
    if (!m_together || m_folder.flushFileSystem())
        return true;
    m_error = m_folder.error();
    return false;
}
