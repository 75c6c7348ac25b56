#include "Text.h"

#include <array>

namespace {
// In the order of the enum.
constexpr std::array Keys{
    "IDS_0", // FileDoesNotExist
    "IDS_1", // OverwriteQuestion
    "IDS_2", // OpeningFile
    "IDS_3", // ErrorCaptionPrefix
    "IDS_4", // TargetFileExists
    "IDS_5", // BytesSuffix
    "IDS_7", // FilesSuffix
    "IDS_13", // DeletingOldParts
    "IDS_14", // ErrorCaption
    "IDS_18", // CreatingPart
    "IDS_20", // WritingFile
    "IDS_22", // ProcessingAborted
    "IDS_23", // ProcessingFinished
    "IDS_24", // PartFileFilter
    "IDS_26", // FilesSeparator
    "IDS_28", // BytesWord
    "IDS_30", // CreatingResult
    "IDS_35", // OpeningPart
    "IDS_37", // CreatedCaption
    "IDS_38", // AtMost9999Parts
    "IDS_39", // ReadingFile
    "IDS_40", // NotARegularFile
    "IDS_41", // PartsChangedSinceChosen
    "IDS_42", // ChangedWhileProcessed
    "IDS_43", // ProcessedInAnotherWindow
    "IDS_44", // NotEnoughSpace
    "IDS_45", // FatPartTooLarge
    "IDS_46", // FileChangedSinceChosen
    "IDS_1001", // ErrorNotPermitted
    "IDS_1002", // ErrorNoSuchFile
    "IDS_1005", // ErrorInputOutput
    "IDS_1013", // ErrorPermissionDenied
    "IDS_1017", // ErrorFileExists
    "IDS_1020", // ErrorNotAFolderOnPath
    "IDS_1021", // ErrorIsAFolder
    "IDS_1022", // ErrorInvalidArgument
    "IDS_1027", // ErrorFileTooLarge
    "IDS_1028", // ErrorNoSpace
    "IDS_1030", // ErrorReadOnlyDrive
    "IDS_1036", // ErrorNameTooLong
    "IDS_1040", // ErrorTooManyLinks
    "IDS_1122", // ErrorQuotaExceeded
    "IDS_47", // ProgressPercent
    "IDS_48", // ProgressPercentTimeLeft
    "IDS_50", // PresetFat32
    "IDS_51", // PresetCd
    "IDS_52", // PresetDvd
    "IDS_53", // PresetMail
    "IDS_230", // PartSizeWithPreset
    "IDS_231", // MailPresetReason
    "IDS_232", // UnitNote
    "IDS_90", // PartSizeIs
    "IDS_91", // WholeFileInOnePart
    "IDS_92", // FieldEmpty
    "IDS_93", // FieldNotANumber
    "IDS_94", // FieldZero
    "IDS_95", // FieldNegative
    "IDS_96", // FieldTooLarge
    "IDS_97", // FileSuffix
    "IDS_98", // ByteWord
    "IDS_100", // PartSuffix
    "IDS_101", // PartsSuffix
    "IDS_102", // IntoEqualParts
    "IDS_103", // NumberOfParts
    "IDS_104", // EqualPartsGive
    "IDS_105", // EqualPartsGiveFewer
    "IDS_106", // SourceIsAPart
    "IDS_107", // PartsWrittenTo
    "IDS_108", // PartsWithLastWrittenTo
    "IDS_109", // EmptyFileNoPart
    "IDS_110", // ResultWrittenTo
    "IDS_111", // OpenFolder
    "IDS_112", // CutFinished
    "IDS_113", // PasteFinished
    "IDS_114", // FileSeparator
    "IDS_140", // PastedButPartNotDeleted
    "IDS_141", // HelpSplit
    "IDS_142", // HelpJoin
    "IDS_143", // HelpPartValue
    "IDS_144", // HelpSize
    "IDS_145", // HelpSizeValue
    "IDS_146", // HelpParts
    "IDS_147", // HelpPreset
    "IDS_148", // HelpPresetValue
    "IDS_149", // HelpTarget
    "IDS_150", // HelpFolderValue
    "IDS_151", // HelpForce
    "IDS_152", // HelpDeleteParts
    "IDS_153", // HelpQuiet
    "IDS_154", // UnknownPreset
    "IDS_155", // OnlyWithSplitOrJoin
    "IDS_156", // FormsExcludeEachOther
    "IDS_157", // SplitNeedsOneSize
    "IDS_158", // InvalidSize
    "IDS_159", // InvalidPartCount
    "IDS_282", // VerifyTakesOnlyPart
    "IDS_283", // OnlyWithSplit
    "IDS_284", // OnlyWithJoin
    "IDS_160", // JoinTakesNoSize
    "IDS_162", // TargetExistsUseForce
    "IDS_180", // GivenMoreThanOnce
    "IDS_181", // TryHelp
    "IDS_182", // ResultWrittenToReplacing
    "IDS_183", // WritingStandardOutput
    "IDS_170", // TargetFolderLabel
    "IDS_171", // BesideTheSource
    "IDS_172", // BesideTheParts
    "IDS_173", // SelectTargetFolder
    "IDS_174", // DeletePartsAfterPaste
    "IDS_175", // TargetFolderMissing
    "IDS_200", // PartNameInTheWay
    "IDS_201", // SourceIsOwnOldPart
    "IDS_202", // ResultWouldReplaceOwnPart
    "IDS_203", // PartsHoldNoData
    "IDS_204", // FolderNotWritable
    "IDS_205", // ResultNameInTheWay
    "IDS_207", // PartsChangedNotDeleted
    "IDS_206", // PartNotDeletable
    "IDS_210", // PartsAlreadyExist
    "IDS_211", // ReplaceExistingParts
    "IDS_212", // OldSetFigures
    "IDS_213", // OldPartsStayUntilComplete
    "IDS_214", // NoRoomForBothSets
    "IDS_215", // PartsExistUseForce
    "IDS_216", // NotEnoughSpaceInTarget
    "IDS_217", // SpaceNeededFree
    "IDS_218", // PartsWrittenToFolder
    "IDS_219", // PartsWithLastWrittenToFolder
    "IDS_220", // FirstAndLastPart
    "IDS_221", // OnlyPart
    "IDS_222", // ResultWrittenToFolder
    "IDS_223", // PartsDeletedFrom
    "IDS_224", // PartsDeletedHere
    "IDS_225", // MissingLastPartPossible
    "IDS_240", // StopRunAndClose
    "IDS_241", // RunInProgress
    "IDS_242", // StoppingLeavesNothing
    "IDS_243", // ActiveLanguage
    "IDS_70", // HelpDescription
    "IDS_71", // HelpFile
    "IDS_72", // AtMostOneFile
    "IDS_73", // HelpFileValue
    "IDS_74", // NameNotInEncoding
    "IDS_75", // OnlyLocalFiles
    "IDS_80", // PartMissing
    "IDS_81", // PartsMissing
    "IDS_82", // PartSizeDiffers
    "IDS_83", // PartsSizesDiffer
    "IDS_84", // PartEmpty
    "IDS_85", // PartsEmpty
    "IDS_86", // OldPartsKept
    "IDS_87", // OldPartsDeletedNoNew
    "IDS_88", // NoPartsCreated
    "IDS_120", // ExistingFileFigures
    "IDS_121", // PasteResultSize
    "IDS_122", // ResultSmallerThanExisting
    "IDS_123", // NoPartsFound
    "IDS_260", // ChecksumNameTaken
    "IDS_261", // ChecksumFileUnreadable
    "IDS_262", // ChecksumMismatch
    "IDS_263", // AllMatchChecksums
    "IDS_264", // WriteChecksumFile
    "IDS_265", // ChecksumFileParts
    "IDS_266", // CheckButton
    "IDS_267", // PartsGoodOfTotal
    "IDS_268", // CheckedPartMissing
    "IDS_269", // CheckedPartDamaged
    "IDS_270", // CheckedPartUnreadable
    "IDS_271", // NoChecksumFile
    "IDS_272", // PasteWithoutChecking
    "IDS_273", // NoVerifyPastesUnchecked
    "IDS_274", // HelpChecksums
    "IDS_275", // HelpVerify
    "IDS_276", // HelpNoVerify
    "IDS_277", // AllPartsMatchChecksums
    "IDS_278", // ChecksumFileLabel
    "IDS_279", // CheckStopped
    "IDS_280", // ChecksumFileOnePart
    "IDS_281", // OnePartMatchesChecksums
    "IDS_285", // NoDisplay
    "IDS_286", // NoWindowFromSharedFolder
};
static_assert(Keys.size() == size_t(Text::NoWindowFromSharedFolder) + 1, "one key for every text");
}

QString keyOf(Text text)
{
    return QString::fromLatin1(Keys[size_t(text)]);
}

QString GetTextOrDefault(Text text, Language language)
{
    return GetTextOrDefault(keyOf(text), language);
}

int namedTextCount()
{
    return int(Keys.size());
}
