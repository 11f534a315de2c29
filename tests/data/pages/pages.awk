# The fixture's texts as the page writer prepares them (see writer_fixture.h).
function question(i) {
    if (i == 2) return "002.改行\\r\\nあり\n"
    if (i == 99) return ""
    return sprintf("%03d.質問%d\n", i, i)
}
function hp_q(i,    q) {
    q = question(i)
    q = length(q) <= 4 ? "" : substr(q, 5)
    gsub(/\\r\\n/, "<br>", q)
    return q
}
function hp_q_a(i,    q) {
    q = question(i)
    gsub(/\\r\\n/, "<br>", q)
    return q
}
function ans(i) {
    if (i == 2) return "一行目<br>二行目<br>三行目"
    if (i == 3) return "<b>太字</b> &amp;"
    if (i == 4) return "CRだけ\rLFだけ\nおわり"
    if (i == 99) return ""
    return "答" i
}

function head() {
    print "<HTML>"
    print "<HEAD>"
    print "<TITLE><i>見本</i>の質問</TITLE>"
    print "<STYLE type=\"text/css\">"
}

function credit(closing) {
    print "<DIV align=\"right\">[ 提供 : <A href=\"https://example.com/q\n\">提供元ソ\n" closing
    print "<BR><BR>"
    print "</CENTER>"
    print "</BODY>"
    print "</HTML>"
}

function table_ver1(    i) {
    print "<!--"
    print "BODY{"
    print "  background : #d8d0b8;"
    print "  font-family : Verdana;"
    print "  color : #500000;"
    print "}"
    print "TD{"
    print "  font-size : x-small;"
    print "}"
    print ".title{\r"
    print "  color : #d8d0b8;"
    print "}"
    print ".nn{"
    print "  color : #d8d0b8;"
    print "  width : 20px;"
    print "  text-align : center;"
    print "}"
    print ".t{"
    print "  background : #d8d0b8;"
    print "}"
    print ".new{"
    print "  width : 20px;"
    print "  color : #d8d0b8;"
    print "  text-align : center;"
    print "  background : #af6050;"
    print "}"
    print "A{"
    print "  color : #556b2f;"
    print "  text-decoration : none;"
    print "}"
    print "A:HOVER{"
    print "  color : #af6050;"
    print "  text-decoration : underline;"
    print "}"
    print ".s{"
    print "  color : #556b2f;"
    print "}"
    print "-->"
    print "</STYLE>"
    print "</HEAD>"
    print "<BODY><CENTER><BR>"
    print "<TABLE cellspacing=\"1\" cellpadding=\"5\" bgcolor=\"#500000\" width=\"70%\">"
    print "  <TBODY>"
    print "    <TR>"
    print "      <TD class=\"title\" colspan=\"2\"><i>見本</i>の質問<FONT size=\"-2\">　　配布元⇒<A href=\"https://example.com/q\n\" target=\"_blank\"><FONT color=\"#d8d0b8\" size=\"-2\">提供元ソ\n</FONT></A></FONT></TD>"
    print "    </TR>"
    for (i = 1; i <= 100; i++) {
        print "    <TR>"
        print "      <TD class=\"nn\" align=\"right\">" i "</TD>"
        print "      <TD bgcolor=\"#d8d0b8\" width=\"99%\" class=\"s\">" hp_q(i) "</TD>"
        print "    </TR>"
        print "    <TR>"
        print "      <TD class=\"new\">A</TD>"
        print "      <TD bgcolor=\"#d8d0b8\">" ans(i) "</TD>"
        print "    </TR>"
    }
    print "  </TBODY>"
    print "</TABLE>"
    print "<BR>"
    print "<BR>"
    print "<BR>"
    print "<BR>"
    print "</CENTER></BODY>"
    print "</HTML>"
}

function framed_blue(    i) {
    print "<!--"
    print "BODY{"
    print "  font-size : x-small;"
    print "  color : #666666;"
    print "  background-color : #e6eaee;"
    print "}"
    print "A{"
    print "  color : #004080;"
    print "}"
    print ".t1{"
    print "  border-left : double #004080;"
    print "  border-right : double #004080;"
    print "  width : 500px;"
    print "  padding : 5px;"
    print "  color : #e9e9e9;"
    print "  text-align : left;"
    print "  background :#004080;"
    print "}"
    print ".t2{"
    print "  width : 500px;"
    print "  padding : 15px;"
    print "  text-align : left;"
    print "  border-left : 2px dotted silver;"
    print "  border-right : 2px dotted silver;"
    print "}"
    print ".t3{"
    print "  width : 500px;"
    print "  padding : 13 15 13 15px;"
    print "  text-align : left;"
    print "  border : 2px dotted silver;"
    print "  border-top : none;"
    print "}"
    print "-->"
    print "</STYLE>"
    print "</HEAD>"
    print "<BODY>"
    print "<CENTER><BR>"
    print "<BR><BR>"
    print "<B><i>見本</i>の質問</B><BR>"
    print "<BR>"
    print "<BR>"
    for (i = 1; i <= 99; i++) {
        print "<DIV class=\"t1\">" hp_q_a(i) "</DIV>"
        print "<DIV class=\"t2\">" ans(i) "</DIV>"
    }
    print "<DIV class=\"t1\">" hp_q_a(100) "</DIV>"
    print "<DIV class=\"t3\">" ans(100) "</DIV>"
    print "<BR>"
    print "<BR>"
    print "<BR>"
    print "<BR>"
    credit("</A> ]</DIV><BR>")
}

# The banner skeleton with a family's rule lines, padding, key colour and prefix.
function banner(rules, padding, key, prefix,    i) {
    print "<!--"
    print "BODY{"
    print "  font-size : x-small;"
    print "}"
    print ".t1{"
    printf "%s", rules
    print "  width : 70%;"
    print "  padding : 5px;"
    print "  text-align : left;"
    print "}"
    print ".t2{"
    print "  width : 70%;"
    print padding
    print "  text-align : left;"
    print "}"
    print "A{"
    print "  color : " key ";"
    print "}"
    print "-->"
    print "</STYLE>"
    print "</HEAD>"
    print "<BODY>"
    print "<CENTER><BR>"
    print "<B style=\"color : " key ";padding : 3 15 3 15px;border : 1px solid " key ";letter-spacing : 1px;\"><i>見本</i>の質問</B><BR>"
    print "<BR>"
    print "<BR>"
    for (i = 1; i <= 100; i++) {
        print prefix hp_q_a(i) "</DIV>"
        print "<DIV class=\"t2\">" ans(i) "</DIV>"
    }
    print "<BR>"
    print "<BR>"
    print "<BR>"
    print "<BR>"
    credit("</A> ]</DIV>")
}

BEGIN {
    head()
    if (design == "table_ver1") table_ver1()
    if (design == "framed_blue") framed_blue()
    if (design == "star_blue")
        banner("  border-left : 1px solid #0080c0;\n  border-bottom : 1px solid #0080c0;\n",
               "  padding : 10px;", "#0080c0",
               "<DIV class=\"t1\">　<FONT color=\"#0080c0\">★ </FONT>")
    if (design == "rule_green")
        banner("  border-left : double #009900;\n", "  padding : 15px;", "#009900",
               "<DIV class=\"t1\">　")
}
