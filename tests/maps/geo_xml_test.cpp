// The map model's XML document: its exact text, escapes, the tag dictionary
// and the tolerant parser.

#include "maps/geo/geo_stream.h"
#include "maps/geo/xml_document.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a bare element without a TGXML_Document around it, so the tests can compare its text
// alone.
QByteArray serialise(TGXML_Element *e) { return e->XMLString(nullptr, 0); }

TEST(GeoXml, ExactTextOfElements)
{
    TGXML_Element a("a");
    // An element without attributes, children or text vanishes from the output. Whoever needs its
    // mere presence to be stored must give it an entry.
    EXPECT_EQ(serialise(&a), QByteArray()); // no entries: nothing at all
    a.AddAttribute("x", "1");
    // The leading blank is trimmed from the value, as the expected y="two" shows.
    a.AddAttribute("y", " two");
    EXPECT_EQ(serialise(&a), QByteArray("<a x=\"1\" y=\"two\"/>"));

    TGXML_Element b("Obj");
    b.AddAttribute("Class", "TGMapPoint");
    b.AddElement("Empty"); // a child without entries does not stop the short form
    EXPECT_EQ(serialise(&b), QByteArray("<Obj Class=\"TGMapPoint\"/>"));
    // AddElement returns the new child, so calls can be chained. Now that one child has text, the
    // long form is needed, and the child named Empty is still left out.
    b.AddElement("LL")->SetBodyText("1,2");
    EXPECT_EQ(serialise(&b), QByteArray("<Obj Class=\"TGMapPoint\"><LL>1,2</LL></Obj>"));

    TGXML_Element t("t");
    t.SetBodyText("a<b & c>d");
    EXPECT_EQ(serialise(&t), QByteArray("<t>a&#60;b &#38; c&#62;d</t>"));
    TGXML_Element v("v");
    // Special characters become decimal references. Inside attributes the line breaks and both
    // kinds of quote are escaped as well, so a value cannot end its own quotes.
    v.AddAttribute("s", "q\"u'o\r\n<&>");
    EXPECT_EQ(serialise(&v), QByteArray("<v s=\"q&#34;u&#39;o&#13;&#10;&#60;&#38;&#62;\"/>"));
}

TEST(GeoXml, FormattedTextIndentsChildren)
{
    TGXML_Document doc("R");
    // Each child starts on a new line with one tab per level. The root's closing tag follows its
    // last child directly, and the attribute stands in the opening tag although it was added after
    // the children.
    doc.SetFormatted(true);
    TGXML_Element *c = doc.Document()->AddElement("C");
    c->AddElement("D")->AddAttribute("k", "1");
    doc.Document()->AddAttribute("a", "b");
    EXPECT_EQ(doc.AsString(), QByteArray("<R a=\"b\">\r\n\t<C>\r\n\t\t<D k=\"1\"/>\r\n\t</C></R>"));
}

TEST(GeoXml, Unescaping)
{
    // The reference turns into an ampersand, and the result is not scanned again. A second pass
    // would read the new text as an entity and give a less-than sign.
    EXPECT_EQ(XMLUnescape("&#38;lt;"), QByteArray("&lt;")); // one pass, in order
    EXPECT_EQ(XMLUnescape("&#38;"), QByteArray("&"));
    // Blanks around the whole text are trimmed before or after decoding, so they do not survive a
    // load.
    EXPECT_EQ(XMLUnescape("  &lt;&gt;&apos;&quot;&amp;  "), QByteArray("<>'\"&"));
    EXPECT_EQ(XMLUnescape("&#10;&#13;&#39;&#34;&#60;&#62;"), QByteArray("\n\r'\"<>"));
    // Texts that already look like escapes must come back unchanged. Escaping their ampersand
    // first turns &lt; into &#38;lt;, and the single pass restores just that.
    for (const QByteArray &s :
         {QByteArray("a&b"), QByteArray("&lt;"), QByteArray("&#60;"), QByteArray("x<y>z")})
        EXPECT_EQ(XMLUnescape(XMLEscapeText(s)), s) << s.constData();
}

TEST(GeoXml, AttributesKeepTheirRules)
{
    TGXML_Element e("e");
    e.AddAttribute("x", "7");
    // The arguments are name, value, whether to keep a blank value, and default. A value equal to
    // the default returns before the old one is touched, so 7 stays.
    e.AddAttribute("x", "5", false, "5"); // equal to the default: nothing happens
    EXPECT_EQ(e.Attribute("x"), QByteArray("7"));
    e.AddAttribute(" X ", "8"); // same trimmed name, any case: replaced
    EXPECT_EQ(e.AttributeCount(), 1);
    EXPECT_EQ(e.Attribute("x"), QByteArray("8"));
    e.AddAttribute("x", ""); // equal to the (empty) default: nothing happens
    EXPECT_EQ(e.AttributeCount(), 1);
    // The blank value differs from the default d, so the old attribute is removed, but a blank is
    // not stored without the flag. This is how a call can delete an attribute.
    e.AddAttribute("x", "", false, "d"); // empty without SaveBlankValue: removed only
    EXPECT_EQ(e.AttributeCount(), 0);
    e.AddAttribute("blank", "", true, "d");
    EXPECT_TRUE(e.HasAttribute("blank"));
    EXPECT_EQ(e.Attribute("missing", "def"), QByteArray("def"));
    // A name containing an equals sign would break the written tag, so it is refused and the list
    // stays as it was.
    EXPECT_THROW(e.AddAttribute("a=b", "1"), EGAssertion);
    EXPECT_EQ(e.AttributeName(0), QByteArray("blank"));
    try {
        // Access by index raises when the index is out of range, unlike access by name, which
        // falls back to the default.
        e.Attribute(3);
        FAIL();
    } catch (const EGAssertion &a) {
        EXPECT_STREQ(a.what(), "No Attribute at Index 3");
    }

    // A number equal to its default is not written. The reader must therefore pass the same
    // default, or it will get a different value back.
    e.AddIntAttribute("i", 0, 0);
    EXPECT_FALSE(e.HasAttribute("i"));
    e.AddIntAttribute("i", -12, 0);
    e.AddFloatAttribute("f", 2.5, 1.0);
    e.AddBoolAttribute("b", true, false);
    EXPECT_EQ(e.Attribute("i"), QByteArray("-12"));
    EXPECT_EQ(e.Attribute("f"), QByteArray("2.5"));
    EXPECT_EQ(e.Attribute("b"), QByteArray("T"));
    EXPECT_EQ(e.IntAttribute("i", 0), -12);
    EXPECT_DOUBLE_EQ(e.FloatAttribute("f", 0), 2.5);
    EXPECT_EQ(e.IntAttribute("f", 99), 99); // unreadable: default
    EXPECT_EQ(e.IntAttribute("nope", 4), 4);

    // T and 1 mean true, F and 0 mean false, with case and outer blanks ignored. Any other text
    // gives the default, which the last two rows show with both defaults.
    struct B {
        const char *v;
        bool def, expect;
    } bools[] = {{"T", false, true}, {" t ", false, true}, {"1", false, true},   {"F", true, false},
                 {"0", true, false}, {"yes", true, true},  {"yes", false, false}};
    for (auto c : bools) {
        e.AddAttribute("bb", c.v);
        EXPECT_EQ(e.BoolAttribute("bb", c.def), c.expect) << c.v;
    }
    e.DeleteAttribute("bb");
    EXPECT_FALSE(e.HasAttribute("bb"));
    e.ClearAttributes();
    EXPECT_EQ(e.AttributeCount(), 0);
}

TEST(GeoXml, ChildrenByPositionTagIdAndKey)
{
    TGXML_Element root("R");
    root.AddElement("Chain");
    // With the last argument true, missing elements are created up to the index asked for: one
    // Chain exists, so two more are added. Without it a missing index gives null.
    TGXML_Element *last = root.Element("Chain", 2, true);
    EXPECT_EQ(root.ElementCount("chain"), 3);
    EXPECT_EQ(root.Element(2), last);
    EXPECT_EQ(root.Element("Chain", 3), nullptr);
    EXPECT_TRUE(root.ElementExists("CHAIN", 1));
    EXPECT_FALSE(root.ElementExists("Chain", 5));
    EXPECT_EQ(root.Element(7), nullptr);

    root.Element("Chain", 1)->AddAttribute("id", "Abc");
    // Both the attribute's name and its value are compared without regard to case.
    EXPECT_EQ(root.ElementByID("Chain", "aBC", "ID"), root.Element("Chain", 1));
    EXPECT_EQ(root.ElementByID("Chain", "x", "id"), nullptr);

    root.AddElement(" Sub ")->AddElement("Leaf")->SetBodyText("v");
    // The key is a path of tags joined by dots, followed one level at a time. A missing step gives
    // null instead of creating it.
    EXPECT_EQ(root.ElementByKey("Sub.Leaf")->BodyText(), QByteArray("v"));
    EXPECT_EQ(root.ElementByKey("Sub.None"), nullptr);

    TGXML_Element other("O");
    TGXML_Element *sub = root.Element("Sub");
    // The element itself changes parents and is not copied, so sub stays valid and now belongs to
    // other. Clearing root below does not touch it.
    TGXML_Element::MoveElement(sub, &root, &other);
    EXPECT_EQ(root.ElementCount("Sub"), 0);
    EXPECT_EQ(other.Element(0), sub);

    // Three Chain elements are left after the move. Deleting by index leaves two, and deleting by
    // pointer leaves one, after which last must not be used.
    root.DeleteElement(0);
    EXPECT_EQ(root.ElementCount(), 2);
    root.DeleteElement(last);
    EXPECT_EQ(root.ElementCount(), 1);
    root.ClearElements();
    EXPECT_EQ(root.ElementCount(), 0);

    TGXML_Element copy;
    // Assign makes a deep copy: the text is the same, but the children are separate objects, so
    // either tree can be changed or destroyed alone.
    copy.Assign(&other);
    EXPECT_EQ(serialise(&copy), serialise(&other));
    EXPECT_NE(copy.Element(0), other.Element(0));
}

TEST(GeoXml, BodyText)
{
    TGXML_Element e("e");
    // Text pieces and children share one ordered list. BodyText joins the pieces across the child,
    // while SetBodyText drops them all and puts the new text behind the children.
    e.AddText("a");
    e.AddElement("c")->AddAttribute("k", "v");
    e.AddText("b");
    EXPECT_EQ(e.BodyText(), QByteArray("ab"));
    e.SetBodyText("z");
    EXPECT_EQ(e.BodyText(), QByteArray("z"));
    EXPECT_EQ(serialise(&e), QByteArray("<e><c k=\"v\"/>z</e>"));
}

TEST(GeoXml, ParsesWhatItWrites)
{
    TGXML_Document doc("MapObject");
    TGXML_Element *r = doc.Document();
    r->AddAttribute("Class", "TGMapPoly");
    // The value mixes quotes, a comma and markup characters, so the round trip fails if any escape
    // is missed on either side.
    r->AddAttribute("CSL", "\"New York\",x,<&>");
    TGXML_Element *chains = r->AddElement("Chains");
    chains->AddAttribute("StoreHeight", "T");
    TGXML_Element *chain = chains->AddElement("Chain");
    chain->AddElement("LL")->SetBodyText("1,2");
    chain->AddElement("LL")->SetBodyText("3,4,5");
    const QByteArray text = doc.AsString();

    TGXML_Document back;
    back.SetAsString(text);
    EXPECT_EQ(back.DocumentTag(), QByteArray("MapObject"));
    EXPECT_EQ(back.Document()->Attribute("csl"), QByteArray("\"New York\",x,<&>"));
    // Where several elements match, a key leads to the first one. The final comparison of whole
    // texts also covers the order of children and attributes.
    EXPECT_EQ(back.Document()->ElementByKey("Chains.Chain")->ElementCount("LL"), 2);
    EXPECT_EQ(back.Document()->ElementByKey("Chains.Chain")->Element(1)->BodyText(),
              QByteArray("3,4,5"));
    EXPECT_EQ(back.AsString(), text);
}

TEST(GeoXml, ParsesBothSelfClosingForms)
{
    // Blanks are accepted around the name, around the equals sign and even between the slash and
    // the closing bracket.
    for (const char *text : {"<a x=\"1\"/>", "<a x=\"1\" />", "<a  x = \"1\"  / >"}) {
        TGXML_Document doc;
        doc.SetAsString(text);
        EXPECT_EQ(doc.Document()->ElementTag(), QByteArray("a")) << text;
        EXPECT_EQ(doc.Document()->Attribute("x"), QByteArray("1")) << text;
        EXPECT_EQ(doc.Document()->ElementCount(), 0) << text;
    }
}

TEST(GeoXml, ParserRulesForOddText)
{
    TGXML_Document doc;
    // A closing tag of any name ends the current element; empty values drop.
    doc.SetAsString("lead<R a=\"\" b=\"2\"><C>t</X><D/></R>tail");
    TGXML_Element *r = doc.Document();
    EXPECT_FALSE(r->HasAttribute("a"));
    EXPECT_EQ(r->Attribute("b"), QByteArray("2"));
    ASSERT_EQ(r->ElementCount(), 2);
    EXPECT_EQ(r->Element(0)->BodyText(), QByteArray("t"));
    EXPECT_EQ(r->Element(1)->ElementTag(), QByteArray("D"));

    // Unclosed and truncated texts take what is there.
    TGXML_Document cut;
    // The text ends inside an attribute value. Loading does not raise, and the element that was
    // being read is still attached to its parent.
    cut.SetAsString("<R x=\"1\"><C y=\"2");
    EXPECT_EQ(cut.Document()->Attribute("x"), QByteArray("1"));
    EXPECT_EQ(cut.Document()->ElementCount(), 1);

    // Deep nesting stops at the depth limit instead of exhausting the stack.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    TGXML_Document d;
    d.SetAsString(deep);
    int depth = 0;
    // The loop follows the first child down, counting the root as 1, hence the limit of MaxDepth
    // plus one.
    for (TGXML_Element *e = d.Document(); e; e = e->Element(0))
        ++depth;
    EXPECT_LE(depth, TGXML_Document::MaxDepth + 1);
    EXPECT_FALSE(d.AsString().isEmpty());
}

TEST(GeoXml, CompressedDocumentRoundTrips)
{
    TGXML_Document doc("MRI");
    doc.SetCompressed(true);
    TGXML_Element *r = doc.Document();
    r->AddAttribute("Width", "1000");
    // Three rounds make Mosaic, Source, Row and Tile occur three times each, while MRI and Width
    // occur once. The dictionary lists the frequent names first, which gives them the low numbers.
    for (int i = 0; i < 3; ++i) {
        TGXML_Element *m = r->AddElement("Mosaic");
        m->AddAttribute("Source", "L" + QByteArray::number(i));
        m->AddElement("Row")->AddElement("Tile")->SetBodyText(QByteArray::number(i * 100));
    }
    const QByteArray text = doc.AsString();
    // Tags and attribute names are replaced by their place in the dictionary, counted from 0: 4 is
    // MRI, 5 is Width, 0 is Mosaic and 1 is Source. Values such as L0 stay as they are.
    EXPECT_TRUE(
        text.startsWith("<DICT>Mosaic,Source,Row,Tile,MRI,Width</DICT><4 5=\"1000\"><0 1=\"L0\">"))
        << text.constData();

    TGXML_Document back;
    back.SetAsString(text);
    EXPECT_EQ(back.DocumentTag(), QByteArray("MRI"));
    // Reading a compressed text does not switch compression on for the document that loads it.
    // back writes plain names, so doc must be set to plain as well for the texts to match.
    doc.SetCompressed(false);
    EXPECT_EQ(back.AsString(), doc.AsString());
}

TEST(GeoXml, StreamsAndFiles)
{
    TGXML_Document doc("R");
    doc.Document()->AddAttribute("k", "v");
    TGMemoryStream ms;
    doc.SaveToStream(&ms);
    EXPECT_EQ(ms.Bytes(), QByteArray("<R k=\"v\"/>"));
    ms.SetPosition(5);
    TGXML_Document back;
    back.LoadFromStream(&ms); // always from the start
    EXPECT_EQ(back.Document()->Attribute("k"), QByteArray("v"));

    QTemporaryDir dir;
    const QString path = dir.filePath("x.xml");
    // The file does not exist yet. Loading reports this by returning false, and the content loaded
    // earlier is kept, so this check must come before the save.
    EXPECT_FALSE(back.LoadFromFile(path));
    EXPECT_EQ(back.Document()->Attribute("k"), QByteArray("v")); // unchanged
    ASSERT_TRUE(doc.SaveToFile(path));
    TGXML_Document fromFile;
    ASSERT_TRUE(fromFile.LoadFromFile(path));
    EXPECT_EQ(fromFile.AsString(), doc.AsString());
}

} // namespace
