/*
 * Pins unit conversion and the paper table to fixed numbers: values go through ConvertUnits at 96
 * per inch, and papers are looked up by type and, the other way, by code.
 */
#include "preview/Units.h"
#include "preview/PaperTypes.h"

#include <gtest/gtest.h>

TEST(Units, ConvertsByTheRatioOfPerInchCountsRounded)
{
    struct Case {
        int value;
        TUnits from, to;
        int expected;
    } cases[] = {
        {21000, mmHiMetric, mmLoMetric, 2100},  {2970, mmLoMetric, mmHiMetric, 29700},
        {8500, mmHiEnglish, mmHiMetric, 21590}, {1000, mmHiEnglish, mmLoEnglish, 100},
        {72, mmPoints, mmTWIPS, 1440},          {8, mmPoints, mmHiMetric, 282},
        {2540, mmHiMetric, mmPixel, 96},        {96, mmPixel, mmHiMetric, 2540},
        {5, mmLoMetric, mmLoEnglish, 2},        {-5, mmLoMetric, mmLoEnglish, -2},
        {15, mmHiMetric, mmLoMetric, 2},        {-15, mmHiMetric, mmLoMetric, -2},
    };
    // Halves round away from zero, alike for both signs: 15 mmHiMetric is 1.5 mmLoMetric and gives
    // 2, -15 gives -2. 8 points are 8 * 2540 / 72 = 282.2, so 282.
    for (const Case& c : cases)
        EXPECT_EQ(ConvertUnits(c.value, c.from, c.to, 96), c.expected) << c.value << " " << c.from << "->" << c.to;
}

TEST(PaperTypes, CodesRunOneToFortySevenThenFiftyToSixtyEightThenCustom)
{
    ASSERT_EQ(kPaperTypeCount, 67);
    for (int i = 0; i < 47; ++i)
        EXPECT_EQ(paperSize(TPaperType(i)).code, i + 1);
    // Codes 48 and 49 have no type, so the offset grows from 1 to 3: index 47 has code 50 and
    // index 65 has code 68.
    for (int i = 47; i < 66; ++i)
        EXPECT_EQ(paperSize(TPaperType(i)).code, i + 3);
    EXPECT_EQ(paperSize(pCustom).code, 256);
    EXPECT_EQ(paperSize(pEnvInvite).code, 47);
    EXPECT_EQ(paperSize(pLetterExtra).code, 50);
    EXPECT_EQ(paperSize(pA3ExtraTransverse).code, 68);

    const TPaperSize& letter = paperSize(pLetter);
    EXPECT_EQ(letter.width, 8500);
    EXPECT_EQ(letter.height, 11000);
    EXPECT_EQ(letter.units, mmHiEnglish);
    const TPaperSize& a4 = paperSize(pA4);
    EXPECT_EQ(a4.width, 2100);
    EXPECT_EQ(a4.height, 2970);
    EXPECT_EQ(a4.units, mmLoMetric);
    EXPECT_EQ(paperSize(pA3).width, 2970);
    EXPECT_EQ(paperSize(pA3).height, 4200);

    EXPECT_EQ(paperTypeOfCode(9), pA4);
    // 48 lies in the gap, and a code without a type of its own comes back as pCustom.
    EXPECT_EQ(paperTypeOfCode(48), pCustom);
    EXPECT_EQ(paperTypeOfCode(256), pCustom);
}
