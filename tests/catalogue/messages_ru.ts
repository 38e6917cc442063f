<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Every kind of text the translations files may hold, for the table maker. -->
<TS version="2.1" language="ru_RU">
<context>
    <name>tarvel-query</name>
    <message>
        <source>unknown command %1</source>
        <translation>неизвестная команда %1</translation>
    </message>
    <message>
        <source>Usage: q WORD
  -h, --help     print this help
  &quot;quoted&quot; \back\slash &apos;it&apos; &lt;tag&gt; &amp;</source>
        <translation>Вызов: q СЛОВО
  -h, --help     эта справка
  «в кавычках» \обратная\черта ‘это’ &lt;тег&gt; &amp;</translation>
    </message>
    <message>
        <source>not yet translated</source>
        <translation type="unfinished">ещё не переведено</translation>
    </message>
    <message>
        <source>gone from the code</source>
        <translation type="vanished">ушло из кода</translation>
    </message>
    <message>
        <source>long gone</source>
        <translation type="obsolete">давно ушло</translation>
    </message>
    <message>
        <source>left empty</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%n word(s)</source>
        <translation>
            <numerusform>%n слово</numerusform>
            <numerusform>%n слова</numerusform>
            <numerusform>%n слов</numerusform>
        </translation>
    </message>
    <message>
        <source>ё1 then a digit: 7?? and a bell<byte value="x7"/>.</source>
        <translation>ё1 и цифра: 7?? и звонок<byte value="7"/>.</translation>
    </message>
</context>
<context>
    <name>lookup</name>
    <message>
        <source>Open</source>
        <comment>a file</comment>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>a volume</comment>
        <translation>Открыть том</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>the window</comment>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>Volume &quot;%1&quot; is not in the dictionary %2</source>
        <translation>Тома «%1» нет в словаре %2</translation>
    </message>
</context>
<context>
    <name>Ёж</name>
    <message>
        <source>a context that is not ASCII</source>
        <translation>контекст не из ASCII</translation>
    </message>
</context>
<context>
    <name>a</name>
    <message>
        <source>Z before a</source>
        <translation>З прежде а</translation>
    </message>
    <message>
        <source>a after Z</source>
        <translation>а после З</translation>
    </message>
    <message>
        <source>Abbreviate</source>
        <translation variants="yes">
            <lengthvariant>Сократить до краткого</lengthvariant>
            <lengthvariant>Сократить</lengthvariant>
        </translation>
    </message>
</context>
</TS>
