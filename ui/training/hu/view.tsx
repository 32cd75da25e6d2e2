// The heads-up ranges page and its drill table.
import { t } from '../../app/i18n';
import { oneDecimal, pct, percentSign, signedIfNonZero, whole } from '../../app/format';
import { RangeGrid, RangeLegend } from '../../shared/range_grid/range_grid';
import { actionStyle, COLOURS, legendOf, type GridAction } from '../../shared/range_grid/actions';
import { DrillChips } from '../chips';
import { DrillTable, LaunchCard } from '../drill_table/view';
import type { DrillSeat } from '../drill_table/model';
import { DEPTHS, FAMILIES, type HuCtrl, type Tally } from './ctrl';
import type { HuQuestion } from './api';
import './hu.css';

const MINUS = '\u2212';
const share = (t: Tally) => (t.n > 0 ? pct(t.correct / t.n) : '—');

function gridActions(q: HuQuestion): GridAction[] {
  return q.actions.map((a) => ({ kind: a.kind, size: a.kind === 'fold' || a.kind === 'check' ? undefined : a.size, raiseLevel: q.level + 1, label: a.label }));
}

// The actor first, so that the hero sits at the bottom of the table.
function seatsOf(q: HuQuestion): DrillSeat[] {
  const order = q.actor === 0 ? q.seats : [q.seats[1], q.seats[0]];
  return order.map((s) => ({
    position: s.position, stack: s.stack, bet: s.bet, cards: s.actor ? 'hero' : 'backs', hero: s.actor, action: s.action || undefined, note: s.note || undefined,
  }));
}

function scoreText(s: Tally): string {
  if (s.n === 0) return '—';
  const p = whole((s.correct / s.n) * 100) + percentSign();
  return t(`Session ${p} sur ${s.n} · EV perdue ${oneDecimal(s.evLost)} BB`, `Session ${p} out of ${s.n} · EV lost ${oneDecimal(s.evLost)} BB`);
}

function Settings({ ctrl }: { ctrl: HuCtrl }) {
  const o = ctrl.options;
  return (
    <div class="hu-settings">
      <DrillChips title={t('Spots', 'Spots')} options={FAMILIES} chosen={o.families} toggle={ctrl.toggleFamily} />
      <label class="hu-field">
        <span class="drill-label">{t('Tapis effectif', 'Effective stack')}</span>
        <select value={o.stack} onChange={(e) => ctrl.setStack((e.target as HTMLSelectElement).value)}>
          <option value="all">{t('Toutes les profondeurs', 'All stack depths')}</option>
          {DEPTHS.map((d) => <option key={d} value={String(d)}>{`${d} BB`}</option>)}
        </select>
      </label>
      <div class="drill-chips">
        <span class="drill-label">Ante</span>
        {([['none', t('Sans ante', 'No ante')], ['bb', 'Big blind ante (1 BB)'], ['both', t('Les deux', 'Both')]] as const).map(([id, label]) => (
          <button key={id} class={o.ante === id ? 'drill-chip on' : 'drill-chip'} aria-pressed={o.ante === id} onClick={() => ctrl.setAnte(id)}>{label}</button>
        ))}
      </div>
      <div class="drill-chips">
        <span class="drill-label">{t('Mains', 'Hands')}</span>
        {([['natural', t('Toutes', 'All')], ['hard', t('Difficiles', 'Hard')]] as const).map(([id, label]) => (
          <button key={id} class={o.focus === id ? 'drill-chip on' : 'drill-chip'} aria-pressed={o.focus === id} onClick={() => ctrl.setFocus(id)}>{label}</button>
        ))}
      </div>
      <p class="muted small">
        {t('« Difficiles » : surtout des mains où deux actions ont des EV proches (bords de range, stratégies mixtes). Profondeurs disponibles : celles que le solveur a résolues, de 10 à 100 BB.',
          '“Hard”: mostly hands where two actions have close EVs (range borders, mixed strategies). Available stack depths: the ones the solver has solved, from 10 to 100 BB.')}
      </p>
    </div>
  );
}

function Correction({ q, chosen }: { q: HuQuestion; chosen: number }) {
  const bestEv = Math.max(...q.ev);
  return (
    <div>
      <h3>{t(`Correction · ${q.name}`, `Correction · ${q.name}`)}</h3>
      <table>
        <thead><tr><th>Action</th><th>{t('Solveur', 'Solver')}</th><th>EV</th></tr></thead>
        <tbody>
          {q.actions.map((a, i) => (
            <tr key={i} class={i === chosen ? 'mine' : ''}>
              <td>{a.label}{q.ev[i] === bestEv ? t(' · meilleure', ' · best') : ''}{i === chosen ? t(' · ton choix', ' · your choice') : ''}</td>
              <td>{pct(q.freq[i])}</td>
              <td>{signedIfNonZero(q.ev[i], 2)} BB</td>
            </tr>
          ))}
        </tbody>
      </table>
      <p class="muted small">
        {t('EV en BB par rapport à ton tapis au début du coup (se coucher perd ce que tu as déjà mis). Une action que le solveur joue au moins 10 % du temps, ou à moins de 0,05 BB de la meilleure, compte comme correcte.',
          'EV in BB relative to your stack at the start of the hand (folding loses what you have already put in). An action the solver plays at least 10% of the time, or within 0.05 BB of the best one, counts as correct.')}
      </p>
    </div>
  );
}

export function HuTable({ ctrl }: { ctrl: HuCtrl }) {
  const q = ctrl.question;
  const g = ctrl.grade;
  const actorName = q?.actor === 0 ? 'SB' : 'BB';
  return (
    <DrillTable
      title={t('Ranges tête-à-tête', 'Heads-up ranges')}
      seats={q ? seatsOf(q) : []}
      heroCards={q?.cards ?? []}
      button={q?.actor === 1 ? 1 : 0}
      pot={q?.pot}
      eyebrow={q?.eyebrow}
      situation={q?.situation}
      question={q?.question}
      buttons={q ? q.actions.map((a) => ({ label: a.label, kind: a.kind === 'raise' || a.kind === 'allin' ? 'raise' : a.kind === 'call' || a.kind === 'limp' || a.kind === 'check' ? 'call' : 'other' })) : []}
      answered={!!g}
      onAnswer={ctrl.answer}
      chosen={g?.chosen ?? null}
      best={g?.bests ?? []}
      verdict={g && (
        <span style={{ color: g.colour }}>
          {g.label}{!g.correct && g.evLoss >= 0.005 ? ` · ${MINUS}${oneDecimal(Math.max(0.1, g.evLoss))} BB` : ''}
        </span>
      )}
      next={{ label: t('Main suivante', 'Next hand'), run: ctrl.next }}
      range={q ? {
        title: t(`Range de la ${actorName} à ce spot`, `${actorName} range in this spot`),
        draw: (hidden) => (
          <RangeGrid actions={gridActions(q)} freqs={Array.from({ length: 169 }, (_, c) => q.range.map((r) => r[c]))} reach={q.reach}
            ev={Array.from({ length: 169 }, (_, c) => q.evAll.map((r) => r[c]))} hero={q.cls} hidden={hidden} cellSize={30} fadeByReach legend={false} />
        ),
        footer: (
          <RangeLegend entries={[...legendOf(actionStyle(gridActions(q)), gridActions(q), new Set(q.actions.map((_, i) => i))),
            { colour: COLOURS.dark, label: t('N’arrive pas ici', 'Does not reach here') }]} />
        ),
      } : null}
      correction={q && g ? <Correction q={q} chosen={g.chosen} /> : null}
      settings={<Settings ctrl={ctrl} />}
      score={scoreText(ctrl.session)}
      empty={ctrl.available ? t('Aucun spot ne correspond à ces réglages : ouvre les réglages pour en choisir d’autres.', 'No spot matches these settings: open the settings to pick others.') : undefined}
      quit={ctrl.quit}
    />
  );
}

export function HuPage({ ctrl }: { ctrl: HuCtrl }) {
  if (!ctrl.available) {
    return (
      <section class="block">
        <p class="muted">
          {t('Les solutions du solveur (preflop.bin) n’ont pas pu être chargées : cet entraînement en a besoin et ne propose rien sans elles.',
            'The solver solutions (preflop.bin) could not be loaded: training needs this data and offers nothing without it.')}
        </p>
      </section>
    );
  }
  if (ctrl.seated) return <HuTable ctrl={ctrl} />;
  const s = ctrl.scores;
  const session = ctrl.session;
  return (
    <div class="hu-page">
      <p class="section-desc">
        {t('Les ranges tête-à-tête en simulation : la main se joue à une vraie table, et la question reste écrite au-dessus de tes boutons. Chaque main est distribuée dans la range qui arrive vraiment à ce spot à l’équilibre, et la correction vient du solveur préflop (CFR+ de Nash) : fréquences et EV de chaque action. Joue vite, puis lis la range pour comprendre où passe la frontière.',
          'Heads-up ranges, as a simulation: the hand is played at a real table, and the question stays written above your buttons. Every hand is dealt from the range that actually reaches this spot at equilibrium, and the correction comes from the preflop solver (Nash CFR+): frequencies and EV of each action. Play fast, then read the range to see where the border runs.')}
      </p>
      <div class="hu-columns">
        <div class="hu-col">
          <LaunchCard
            text={t('Tu es assis à une table tête-à-tête, cartes en main. La range apparaît à droite après ta réponse (ou tout le temps, au choix).',
              'You are seated at a heads-up table, cards in hand. The range appears on the right after you answer (or all the time, your choice).')}
            onLaunch={ctrl.launch}
          />
          <section class="block"><h2>{t('Réglages', 'Settings')}</h2><Settings ctrl={ctrl} /></section>
        </div>
        <section class="block hu-scores">
          <h2>{t('Scores', 'Scores')}</h2>
          <div class="hu-score-row">
            <span class="drill-label">{t('Cette session', 'This session')}</span>
            <strong>{share(session)}</strong>
            <span class="muted">{t(`${session.n} main(s) · EV perdue ${oneDecimal(session.evLost)} BB`, `${session.n} hand(s) · EV lost ${oneDecimal(session.evLost)} BB`)}</span>
          </div>
          <div class="hu-score-row">
            <span class="drill-label">{t('Depuis le début', 'All time')}</span>
            <strong>{share(s)}</strong>
            <span class="muted">{t(`${s.n} mains · ${oneDecimal(s.n > 0 ? (s.evLost / s.n) * 100 : 0)} BB perdus / 100 mains`, `${s.n} hands · ${oneDecimal(s.n > 0 ? (s.evLost / s.n) * 100 : 0)} BB lost / 100 hands`)}</span>
          </div>
          <ul class="hu-families">
            {FAMILIES.map((f) => {
              const tally = s.by[f.id];
              return <li key={f.id}><span>{t(f.label[0], f.label[1])}</span><span>{tally ? `${share(tally)} ${t('sur', 'out of')} ${tally.n}` : '—'}</span></li>;
            })}
          </ul>
          <button onClick={ctrl.resetScores}>{t('Remettre à zéro', 'Reset')}</button>
        </section>
      </div>
    </div>
  );
}
