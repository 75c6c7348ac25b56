/*
 * Carries a new file from a locked temporary name to the target's name. create() records the
 * identity of the file it made, and both commit() and the destructor use that identity to
 * recognise it later.
 */
#include "AtomicReplace.h"

#include <cerrno>

AtomicReplace::~AtomicReplace()
{
    if (m_committed || m_temporary.isEmpty())
        return;
    m_file.close();
    m_folder.removeIfSame(m_temporary, m_written);
}

bool AtomicReplace::create()
{
    if (!m_names.create(0, m_file, m_temporary)) {
        m_temporary.clear();
        return false;
    }
    m_written = identityOf(m_file);
    return true;
}

int AtomicReplace::commit(const FinalAttributes& attributes, const FileStatus& planned)
{
    if (!m_file.flush())
        return m_file.error();
    // An owner that cannot be given leaves the file with whoever runs this,
    // who could read everything in it anyway.
    if (attributes.setOwner)
        m_file.setOwner(attributes.owner, attributes.group);
    // Comes after the owner, because on Unix a change of owner can clear the set-user-ID and
    // set-group-ID bits.
    if (attributes.setMode && !m_file.setMode(attributes.mode))
        return m_file.error();
    if (!m_file.close())
        return m_file.error();
    if (m_written.valid && !(m_folder.statusOf(m_temporary, false).identity == m_written))
        return ESTALE;
    if (planned.kind == FileKind::Missing) {
        if (const int error = m_folder.renameNoReplace(m_temporary, m_folder, m_target))
            return error;
    } else {
        const FileStatus now = m_folder.statusOf(m_target, false);
        // A target that has vanished since planning is no conflict, and the rename goes ahead.
        if (planned.identity.valid && now.kind != FileKind::Missing
            && (!(now.identity == planned.identity) || !(now.changed == planned.changed)))
            return ESTALE;
        if (const int error = m_folder.rename(m_temporary, m_folder, m_target))
            return error;
    }
    // Set before the folder is flushed: the temporary name is gone already, so the destructor has
    // nothing to remove even if the flush fails.
    m_committed = true;
    if (!m_folder.flush())
        return m_folder.error();
    return 0;
}
